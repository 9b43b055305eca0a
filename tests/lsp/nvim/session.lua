-- Run by run.sh in headless Neovim: attaches kv32-lsp through Neovim's own LSP client to the
-- examples and to errors.s, and checks what the editor receives. Prints one line per check
-- and leaves Neovim with status 0 when all pass, 1 otherwise.

local server = os.getenv("KV32_LSP")
local work = os.getenv("KV32_WORK")
local failures = 0
local published = {} -- uri -> the last diagnostics the server published for it

local function say(text)
  io.stdout:write(text .. "\n")
end

local function check(ok, what, detail)
  if ok then
    say("ok: " .. what)
  else
    failures = failures + 1
    say("FAIL: " .. what .. (detail and (": " .. detail) or ""))
  end
end

local function finish()
  for _, client in pairs(vim.lsp.get_active_clients()) do
    client.stop()
  end
  vim.wait(2000, function()
    return #vim.lsp.get_active_clients() == 0
  end, 20)
  say(failures == 0 and "PASS" or ("FAILED: " .. failures))
  io.stdout:flush()
  vim.cmd(failures == 0 and "qa!" or "cq!")
end

local client_id = vim.lsp.start_client({
  name = "kv32-lsp",
  cmd = { server },
  root_dir = work,
  handlers = {
    ["textDocument/publishDiagnostics"] = function(err, result, ctx, config)
      published[result.uri] = result.diagnostics
      return vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
    end,
  },
})
check(client_id ~= nil, "the server starts")

-- Opens a file in a buffer of its own, attaches the server and waits for its diagnostics.
local function open(name)
  vim.cmd("edit " .. vim.fn.fnameescape(work .. "/" .. name))
  local buffer = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buffer, client_id)
  local uri = vim.uri_from_bufnr(buffer)
  local arrived = vim.wait(10000, function()
    return published[uri] ~= nil
  end, 20)
  check(arrived, name .. ": diagnostics arrive")
  return buffer, uri
end

local function request(buffer, method, line, character)
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = line, character = character } }
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  local answer = answers and answers[client_id]
  return answer and answer.result, answer and answer.err
end

local function hover_text(buffer, line, character)
  local result = request(buffer, "textDocument/hover", line, character)
  return result and result.contents and result.contents.value or ""
end

-- The examples compile cleanly: no diagnostics.
for _, name in ipairs({ "hello.s", "counting.s", "tabs.s" }) do
  local buffer = open(name)
  check(#vim.diagnostic.get(buffer) == 0, name .. ": no diagnostics", vim.inspect(vim.diagnostic.get(buffer)))
end

-- Hover and definition in counting.s: "  n = CountWords(sample)" on line 37 (index 36).
local counting = vim.fn.bufnr(work .. "/counting.s")
local text = hover_text(counting, 36, 8)
check(text:find("integer proc CountWords(string text)", 1, true) ~= nil, "hover on a procedure shows its declaration", text)
text = hover_text(counting, 37, 4)
check(text:find("WriteLine(item, ...)", 1, true) ~= nil, "hover on a built-in command shows its call", text)
local result = request(counting, "textDocument/definition", 36, 8)
local location = result and (result.uri and result or result[1])
check(location and location.uri == vim.uri_from_bufnr(counting) and location.range.start.line == 4
  and location.range.start.character == 13, "definition of a procedure", vim.inspect(result))
result = request(counting, "textDocument/definition", 36, 19)
location = result and (result.uri and result or result[1])
check(location and location.range.start.line == 2 and location.range.start.character == 7,
  "definition of a global variable", vim.inspect(result))

-- tabs.s: a setting and a constant.
local tabs = vim.fn.bufnr(work .. "/tabs.s")
text = hover_text(tabs, 5, 12)
check(text:find("Default 8", 1, true) ~= nil and text:find("Range 1..255", 1, true) ~= nil,
  "hover on a setting shows its range and default", text)
result = request(tabs, "textDocument/definition", 5, 24)
location = result and (result.uri and result or result[1])
check(location and location.range.start.line == 2 and location.range.start.character == 9,
  "definition of a constant", vim.inspect(result))

-- errors.s: a note from the included file at the #include line, a warning after a tab, an
-- error after a two-byte character; Neovim shows columns in bytes.
local errors = open("errors.s")
local got = {}
for _, d in ipairs(vim.diagnostic.get(errors)) do
  table.insert(got, string.format("%d:%d %d %s %s", d.lnum, d.col, d.severity, tostring(d.user_data and
    d.user_data.lsp and d.user_data.lsp.code), d.message))
end
table.sort(got)
local want = {
  "1:9 3 1 inc.s(4,11): 'spare' declared but never used",
  "5:13 2 1103 Division by zero",
  "6:20 1 2302 type mismatch error",
}
check(vim.inspect(got) == vim.inspect(want), "errors.s: diagnostics at their places", vim.inspect(got))
result = request(errors, "textDocument/definition", 5, 6)
location = result and (result.uri and result or result[1])
check(location and location.uri == vim.uri_from_fname(work .. "/inc.s") and location.range.start.line == 1,
  "definition of a constant in an included file", vim.inspect(result))
result = request(errors, "textDocument/definition", 1, 11)
location = result and (result.uri and result or result[1])
check(location and location.uri == vim.uri_from_fname(work .. "/inc.s") and location.range.start.line == 0,
  "definition of an #include line is the file", vim.inspect(result))

finish()
