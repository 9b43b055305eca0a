# Prints the debugger block of a file: where it starts (right behind the code section of a
# compiled macro file with a 50-byte header, or at the start of the file), its 50-byte head,
# then one line per text record, "[length] |text|".
import sys

data = open(sys.argv[1], "rb").read()
start = data.rfind(b"\xff\xffPruvi\xb1\x30\x04")
if start < 0:
    sys.exit("no debugger block")
if start == 0:
    print("block at the start of the file")
else:
    u16 = lambda p: data[p] | data[p + 1] << 8
    sizes = [u16(26 + 6 * i) for i in range(4)]  # key definitions, publics, code, text
    code_end = 50 + sizes[3] + sizes[0] + sizes[1] + sizes[2]
    print("block behind the code" if start == code_end else "block at %d, code ends at %d" % (start, code_end))
head = data[start:start + 50]
print("head:", head[:10].hex(" "), "zeros" if head[10:] == bytes(40) else head[10:].hex(" "))
p = start + 50
while p < len(data):
    n = data[p]
    text = data[p + 1:p + 1 + n]
    if len(text) < n:
        sys.exit("record cut short at %d" % p)
    print("[%d] |%s|" % (n, text.decode("latin-1")))
    p += 1 + n
