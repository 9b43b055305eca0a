// Editor integration: the compiled interface and the settings burned into the editor
// executable, or written as the separate files the editor loads from its own directory.
#pragma once

#include <cstdint>
#include <string>

struct CodeBuffer;
struct Diag;
struct Files;
struct Output;
struct Symbols;

// What the run asks of the installation, set by the driver before it installs.
struct InstallSettings {
  std::string editorPath;  // the executable; the burn-in resolves it (searches when empty)
  std::string editorBaseName = "r32";
  std::string sourcePath;  // recorded in the appended interface
  bool splitFiles = false;
  bool noPrompt = false;
  bool quiet = false;
  bool burnVariant = false;
};

// The generator behind work names: the runtime's linear congruential one, 15-bit values,
// seeded with the process identifier at its first use.
struct NameGenerator {
  bool seeded = false;
  uint32_t state = 0;
};

// The executable being burned: its slot and, once it was moved, its temporary name.
struct EditorFile {
  int slot = -1;
  bool moved = false;
  std::string temporaryName;
};

// The installation of a run's interface: what it reads of the compilation, and its state.
struct Installer {
  Diag& diag;
  Files& files;
  Symbols& syms;
  CodeBuffer& code;
  Output& out;
  InstallSettings settings;
  NameGenerator generator;
  EditorFile editor;
};

// The appended interface starts with the first CONFIG_HEADER_SIZE bytes of the
// configuration copy, then the key-definition block, the publics block and the code.
//
// Installs the interface instead of writing a compiled macro file: burn-in (unless -s),
// then separate files when asked for or accepted. Returns success; failure is reported as
// 228 (shown as a warning).
bool installInterface(Installer& in);

// Bytes of the interface behind its header: section entry 2 offset + size, or 0 when there
// is nothing to append (no keys, an empty publics block and no code).
uint32_t interfaceSize(Installer& in);

// Patches the executable named by the executable through a work file that then takes its
// name. Reports in the downgraded mode its caller has set; returns success.
bool burnIn(Installer& in, uint32_t size);

// Resolves the executable (trying the editor search list when it is empty), prints the
// burn-in line and opens the executable, moved to a temporary name when that works.
// Returns its file slot or -1.
int openEditorForBurnIn(Installer& in);

// Creates a randomly named file with `extension` in the directory of `path`; its slot, or
// -1 after reporting 339 "Cannot create work file".
int createWorkFile(Installer& in, const std::string& path, const std::string& extension);

// Writes the appended interface with the recorded source path; returns its length with
// the header, or 0 when a write failed.
uint32_t writeInterface(Installer& in, int slot);

// Writes the whole configuration copy with kind byte 1; returns success.
bool writeSettingsFile(Installer& in, int slot);

// The path with a leading home directory replaced by "~".
std::string abbreviateHomePath(const std::string& path);

// The source path as burn-in records it: home abbreviated, and with -q and -! a last
// directory component that begins with a digit replaced by "ui".
std::string recordedSourcePath(Installer& in, const std::string& path);

// A work-file name: the lower-case hexadecimal product of two values of the generator
// seeded with the process identifier, followed by `extension`.
std::string makeWorkName(Installer& in, const std::string& extension);

// Drive and directory of a path with its final separator ("" for a bare name).
std::string directoryOf(const std::string& path);

// The separate files, in the directory of the executable: "ufeui.dat" (the appended
// interface) and "ufecfg.dat" (the configuration copy). An existing file is replaced
// through a ".mac" work file. Reports in the normal mode.
enum SeparateFile { SEPARATE_INTERFACE, SEPARATE_SETTINGS };
void writeSeparateFile(Installer& in, SeparateFile which);
