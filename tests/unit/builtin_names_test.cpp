// The names of the two built-in tables, every row in table order, as the editor lists
// them: a row missing, misspelt or out of place would make a name unknown to sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vocabulary/vocabulary.h"

namespace {

// Cuts a list at each comma followed by a space and returns the pieces in the order written.
// Traced on "Ab, Cd": the separator is found at 2, so characters 0 and 1 give "Ab"; the search
// resumes at 4, finds no further separator, and the rest gives "Cd". Nothing is trimmed, sorted or
// dropped, so two equal names come back twice and a plus sign stays part of its name, as in "Copy,
// Copy+".
std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  // Index of the first character of the piece being read. It is at most the length of the list,
  // because it is either 0 or the position just past a separator that was found. substr needs
  // that: it accepts a start equal to the length and returns an empty string, but throws
  // std::out_of_range for a larger one.
  size_t start = 0;
  // The loop has no condition of its own because the end is known only after the search inside it,
  // and the last piece must still be stored then. An empty list therefore gives one empty name and
  // not an empty vector, and a list ending in a separator gives an extra empty name at the end.
  // Either would show up in the size checks of the tests.
  for (;;) {
    // The search is for both characters, comma and space. The lists below are built from adjacent
    // string literals which the compiler joins without adding anything, so each source line but
    // the last must end in a comma and a space inside its quotes. With the space left out,
    // "About," followed by "AddLine" would come out as the single name "About,AddLine", and the
    // number of names would drop by one.
    size_t comma = list.find(", ", start);
    // The second argument is a length, not an end position. For the last piece comma is npos, the
    // largest size_t, so the difference is still a huge number, and substr cuts it down to what
    // remains of the list. That is why the last name needs no case of its own.
    names.push_back(list.substr(start, comma - start));
    // This test has to come after the push_back, or the last name would be lost. It also has to
    // come before start is moved: npos + 2 wraps round to 1, and the loop would start again near
    // the front of the list.
    if (comma == std::string::npos) return names;
    // Steps over the comma and the space, two characters. The number must match the length of the
    // separator given to find; stepping by 1 would leave a space in front of each name after the
    // first, and the comparisons with the table would fail.
    start = comma + 2;
  }
}

// Shared by both tests, whose tables have different row types. All it asks of Row is a member
// called name that can become a std::string. Row is deduced from the argument, and deduction does
// no conversions, so the caller has to pass a std::span of const rows itself; an array or a vector
// would need the row type spelt out in the call.
template <typename Row>
std::vector<std::string> namesOf(std::span<const Row> rows) {
  std::vector<std::string> names;
  // The rows are taken by reference and are not copied; just the name is stored, as a std::string
  // of its own. Comparing the results thus compares characters and not pointers, and upper and
  // lower case count as different. The order of the span is kept, which is what makes the tests
  // sensitive to a row that has moved.
  for (const Row& row : rows) names.push_back(row.name);
  return names;
}

// clang-format off
const char* const COMMAND_NAMES =
    "AbandonEditor, AbandonFile, AbandonFile+, About, AddAutoLoadMacro, AddFFInfoToBuffer, AddFileToRing, "
    "AddHistoryStr, AddLine, AddLine+, Addr, AddrPageSize, AddTrailingSlash, AdjPtr, Alarm, Ask, "
    "AskFilename, AskNumeric, AskPopWin, BackSpace, BegFile, BegLine, BegLineTog, BegWindow, BegWord, "
    "BinaryMode, BinaryMode+, BreakHookChain, BrowseDir, BrowseMode, BrowseMode+, BufferSizeK, BufferType, "
    "BufferType+, BufferVideo, BuildPickBuffer, BuildPickBufferEx, BuildSynhiExtList, Capture, CfgRange, "
    "ChainCmd, ChangeCurrFilename, ChangeCurrFilename+, ChangedFilesExist, ChDir, CheckDefaultExt, "
    "ChooseFont, ChrSet, Clamp, ClearBit, ClearBufferDaTmAttr, ClearEditWindows, ClearPhysicalScreen, "
    "ClearUndoRedoList, ClosePrint, CloseWindow, ClrEol, ClrScr, CmpiStr, CompareLines, ComputeX1, "
    "ComputeY1, Copy, Copy+, CopyAppend, CopyAppendToWinClip, CopyAppendToWinClip+, CopyBlock, CopyBlock+, "
    "CopyFile, CopyToClipboard, CopyToWinClip, CopyToWinClip+, CreateBuffer, CreateTempBuffer, CReturn, "
    "CurrChar, CurrChar+, CurrCol, CurrDir, CurrExt, CurrFilename, CurrLine, CurrLineLen, "
    "CurrLineMultiLineDelimiterType, CurrLinePtr, CurrMacroFilename, CurrPos, CurrRow, CurrX, CurrXoffset, "
    "Cut, Cut+, CutAppend, CutAppendToWinClip, CutToWinClip, DecodeDTA, DecodePickBuffer, DelAllBookMarks, "
    "DelAnyChar, DelAnyCharOrBlock, DelAutoLoadMacro, Delay, DelBlock, DelBookMark, DelBufferVar, DelChar, "
    "DelCharOrBlock, DelGlobalVar, DelHistory, DelHistoryStr, DelLeftWord, DelLine, DelRightWord, DelStr, "
    "DelToEol, DelWindow, Disable, DisablePromptKeys, DisplayMode, DisplayMode+, DistanceToTab, Dos, Dos+, "
    "DosIOResult, Down, DrawBox, DupLine, EditAutoLoadList, EditBuffer, EditDistance, EditFile, EditFile+, "
    "EditorType, EditPopWin, EditThisFile, EditThisFile+, EffectiveWidth, EmptyBuffer, EmptyBuffer+, "
    "EmptyWinClip, Enable, EnablePromptKeys, EndFile, EndLine, EndLineTog, EndProcess, EndsWith, "
    "EndWindow, EndWord, EntabCurrLine, EquiStr, EraseDiskFile, Escape, ExecCmd, ExecHook, "
    "ExecLoadedMacro, ExecMacro, ExecMacro+, ExecScrapMacro, ExistBufferVar, ExistGlobalVar, Exit, "
    "ExpandPath, ExpandTabsToSpaces, ExpandTilde, fClose, fCreate, fDup, fDup2, FFAttribute, FFDate, "
    "FFDateStr, FFHighDateTime, FFisDir, FFisLink, FFLowDateTime, FFName, FFSize, FFSizeHigh, FFSizeStr, "
    "FFTime, FFTimeStr, FileChanged, FileChanged+, FileExists, FillBlock, FillBlock+, Find, Find+, "
    "FindFileClose, FindFirst, FindFirstFile, FindHistoryStr, FindInfoPtr, FindNext, FindNextFile, "
    "FindThisFile, FinishEditWindows, FixAndFindPath, Flip, Flip+, FlushProfile, fOpen, Format, fRead, "
    "fRead2, fReadFile, FreeWorkBuffer, fSeek, FullWindow, fWrite, fWriteFile, GenerateIndex2, GetBit, "
    "GetBookMarkInfo, GetBufferDaTmAttr, GetBufferId, GetBufferId+, GetBufferInt, GetBufferStr, "
    "GetCharWidthHeight, GetClipBoardBlockType, GetClockTicks, GetColorTableValue, GetConnectionType, "
    "GetData, GetDate, GetDateStr, GetDir, GetDirSeparator, GetDrive, GetEditFile, GetEnvStr, GetFilename, "
    "GetFileSize, GetFileToken, GetFont, GetForcedCmd, GetFoundText, GetFreeHistory, GetFreeOSMemoryK, "
    "GetGlobalInt, GetGlobalStr, GetHistoryStr, GetHomePath, GetHookState, GetKey, GetKeyFlags, "
    "GetLineNumberLength, GetMarkedText, GetMaxRowsCols, GetNextConnection, GetNextProfileItem, "
    "GetNextProfileSectionName, GetOutputDriver, GetPositionInfo, GetProfileInt, GetProfileStr, "
    "GetRedoInfoBuffer, GetRemoteName, GetShortPath, GetStr, GetStrAttr, GetStrAttrXY, "
    "GetStrFromClipboard, GetStrFromWinClip, GetStrXY, GetSynFilename, GetSynhiAttrs, GetSynLanguageType, "
    "GetSynMultiLnDlmt, GetSynQuote, GetSynSingleLnDlmt, GetSynToEOL, GetSystemInfo, GetTempPath, GetText, "
    "GetTime, GetTime+, GetTimeStr, GetToken, GetUndoInfoBuffer, GetVideoInfo, GetVolumeInfo, "
    "GetWheelScrollLines, GetWindowHandleHack, GetWindowInfo, GetWindowTitle, GetWinHandle, GetWord, "
    "GetWorkBuffer, GlobalUnDelete, GotoBlockBegin, GotoBlockBeginCol, GotoBlockEnd, GotoBlockEndCol, "
    "GotoBufferId, GotoColumn, GotoColumn+, GotoLine, GotoLine+, GotoMark, GotoMark+, GotoMouseCursor, "
    "GotoNextNonWhite, GotoNextWhite, GotoPos, GotoRow, GotoWindow, GotoWindow+, GotoXoffset, GotoXY, "
    "HashStr, Help, Help+, HelperFunctionOffset, HexEdit, HexEdit+, HiByte, HideMouse, HiLiteFoundText, "
    "HiWord, Hook, HookDebugger, HookDisplay, HWindow, InByte, InitSynhiCurrFile, InsertData, InsertFile, "
    "InsertFile+, InsertFileNow, InsertHelp, InsertKeyAssignments, InsertLine, InsertLine+, InsertText, "
    "InsertTopic, InsStr, Interp, Intr, InWord, is32BitApp, isAlpha, isAlpha+, isAlphaNum, isAlphaNum+, "
    "isAutoLoaded, isAutoLoaded2, isBlockDevice, isBlockInCurrFile, isBlockMarked, isBookMarkSet, "
    "isCharDevice, isCurrLineInBlock, isCursorInBlock, isDigit, isDigit+, isDirSeparator, "
    "isDiskFileChanged, isFullScreen, isGUI, isHexDigit, isHexDigit+, isKeyAssigned, isLower, isLower+, "
    "isMacroLoaded, isScrapMacro, isTrailingSlash, isTypeableKey, isUpper, isUpper+, isWhite, isWhite+, "
    "isWildPath, isWinClipAvailable, isWord, isWord+, isZoomed, JoinLine, KBDMacroBegin, KeyCode, KeyName, "
    "KeyPressed, KillBlock, KillFile, KillFindContext, KillLine, KillLocation, KillPosition, KillToEol, "
    "lCapture, lDos, Left, LeftStr, lFind, LineDraw, LineTypeMenu, LinkSynFile, List, ListFooter, "
    "ListHeader, Literal, lLeftBtn, lList, LoadBuffer, LoadDir, LoadHistory, LoadKeyMacro, LoadKeyMacro+, "
    "LoadMacro, LoadMacro+, LoadProfileSection, LoadProfileSectionNames, LoadStartupMacros, "
    "LoadSynhiAssoc, LoadUserInterface, LoByte, LocalHelp, LoCase, LockCurrentFile, LockMacroId, LogDrive, "
    "LongestLineInBuffer, Lower, Lower+, LoWord, lProcess, lRead, lReadNumeric, lRepeatFind, lReplace, "
    "lRightBtn, lShowEntryScreen, LTrim, lVersion, MacroStackAvail, MakeEditWindow, MakeTempName, Mark, "
    "MarkAll, MarkAll+, MarkBlockBegin, MarkBlockEnd, MarkChar, MarkColumn, MarkColumn+, MarkFoundText, "
    "MarkLine, MarkLine+, MarkStream, MarkToEol, MarkWord, MatchFilename, MaxBufferId, MemUsedK, MenuKey, "
    "MenuOption, MenuStr, Message, MkDir, MouseHotSpot, MouseKeyHeld, MouseMarking, MouseStatus, "
    "MouseWindowId, Move, MoveBlock, MoveBufBack, MoveBufForw, MoveFile, MovePopWin, MsgBox, MsgBoxBuff, "
    "MsgBoxEx, NewFile, NewScratchFile, NextChar, NextDiskConnection, NextFile, NextWindow, NoOp, NoSound, "
    "NumFiles, NumFileTokens, NumHistoryItems, NumHistoryNames, NumLines, NumTokens, NumWindows, Ofs, "
    "OneWindow, OutByte, OutWord, PageDown, PageUp, Paste, Paste+, PasteFromWinClip, PasteFromWinClip+, "
    "PasteReplace, PasteReplaceFromWinClip, PasteUnDelete, PBAttribute, PBDate, PBDateStr, PBisDir, "
    "PBisLink, PBMode, PBModeStr, PBName, PBSize, PBSizeHigh, PBSizeStr, PBTime, PBTimeStr, PeekByte, "
    "PeekLong, PeekWord, PickDir, PickDrive, PickFile, PlaceMark, PlaceMark+, PokeByte, PokeLong, "
    "PokeWord, PopBlock, PopFindContext, PopLocation, PopLocation2, PopPosition, PopPosition2, "
    "PopUndoMark, PopWinClose, PopWinOpen, Pos, PosFirstNonWhite, PosLastNonWhite, PressKey, PrevChar, "
    "PrevFile, PrevHelp, PrevPosition, PrevUpdateDisplayFlags, PrevWindow, PrintBlock, PrintChar, "
    "PrintFile, Process, ProcessHotSpot, ProcessInWindow, Ptr, PurgeKeyMacro, PurgeMacro, PurgeMacro+, "
    "PurgeMacroAt, PurgeSynhi, PushBlock, PushFindContext, PushKey, PushKeyStr, PushLocation, "
    "PushPosition, PushUndoMark, PutAttr, PutAttrXY, PutChar, PutCharH, PutCharHXY, PutCharV, PutCharXY, "
    "PutCtrStr, PutHelpLine, PutLine, PutLineXY, PutNCharAttr, PutOemChar, PutOemCharH, PutOemCharV, "
    "PutOemLine, PutOemStr, PutOemStrXY, PutStr, PutStrAttr, PutStrAttrXY, PutStrEOL, PutStrEOLXY, "
    "PutStrXY, Query, QueryEditState, QueryInt, QueryStr, QuickHelp, QuitFile, QuotePath, Random, Read, "
    "ReadCompressedLine, ReadFile, ReadLink, ReadNumeric, RealToVirtualScreen, RecordKeyMacro, Redo, "
    "RedoCount, ReinitVideo, RemoveProfileItem, RemoveProfileSection, RemoveTrailingSlash, "
    "RemoveUnloadedFiles, RenameAndSaveFile, RenameDiskFile, RenameProfileSection, RepeatCmd, RepeatCmd+, "
    "RepeatFind, RepeatFind+, RepeatFindBack, RepeatFindForw, Replace, Replace+, ReplaceFile, "
    "ReplaceFile+, ReplaceSynFile, ResizeFont, ResizeWindow, ResizeWindow+, RestoreCursorLine, "
    "RestoreCursorLineFlag, RestoreMsgLevel, RestoreVideoWindow, Right, RightStr, RmDir, RollDown, "
    "RollDown2, RollLeft, RollRight, RollUp, RollUp2, RootPath, RPos, RTrim, SaveAllAndExit, SaveAllFiles, "
    "SaveAndQuitFile, SaveAs, SaveAs+, SaveBlock, SaveBlock+, SaveFile, SaveHistory, SaveKeyMacro, "
    "SaveKeyMacro+, SaveSettings, SaveVideoWindow, ScrollDown, ScrollLeft, ScrollRight, ScrollToBottom, "
    "ScrollToCenter, ScrollToRow, ScrollToTop, ScrollUp, SearchHelp, SearchPath, Seg, SelfInsert, Set, "
    "SetBit, SetBufferInt, SetBufferStr, SetColorTableValue, SetCurrFilename, SetCursorOff, SetCursorOn, "
    "SetDosIOResult, SetDTA, SetEditFile, SetFileAttr, SetFileDateTime, SetFont, SetFont+, SetGlobalInt, "
    "SetGlobalStr, SetHookState, SetInt, SetLastFindUnknown, SetMenuBar, SetMouseCursor, SetMsgLevel, "
    "SetOpenFilenameCustomFilter, SetOpenFilenameFilter, SetOutputDriver, SetPrinterFont, SetPrintMode, "
    "SetRandomSeed, SetRefreshWorld, SetScratchFile, SetStr, SetSystemInfo, SetUndoOff, SetUndoOn, "
    "SetupCompressedRead, SetVideoRowsCols, SetWindowHeight, SetWindowTitle, SetWindowWidth, Shell, "
    "Shell+, ShiftText, ShowEntryScreen, ShowMouse, SignOn, Sort, Sound, SplitLine, SplitPath, "
    "SqueezePath, StartedFromDOSPrompt, StartPgm, StartsWith, Str, StrCount, StrFind, StripFileToken, "
    "StripToken, StrReplace, SubStr, Suspend, SwapLines, SwapPosition, SwapPosition+, System, TabLeft, "
    "TabRight, TerminateEvent, Toggle, ToggleInsert, ToggleInt, TrackMouseCursor, TranslateToLiteralCh, "
    "Trim, TurnOnOkToEraseFlag, UnBufferVideo, UnDelete, Undo, UndoCount, UndoMode, UndoMode+, UnHook, "
    "UnHookDisplay, Unknown, UnloadAllBuffers, UnloadBuffer, UnLockCurrentFile, UnlockMacroId, "
    "UnMarkBlock, Up, UpCase, UpdateBufferDaTmAttr, UpdateBufferDaTmSize, UpdateDisplay, "
    "UpdateDisplayFlags, UpdateDisplayNoBlock, Upper, Upper+, UserHiliteFoundText, Val, VerifyHelp, "
    "Version, VersionStr, VGotoXY, VGotoXYAbs, VHomeCursor, ViewFinds, VirtualToRealScreen, VWhereX, "
    "VWhereXAbs, VWhereY, VWhereYAbs, VWindow, WaitForKeyPressed, WaitForMouseEvent, Warn, WheelDown, "
    "WheelUp, WhereX, WhereXAbs, WhereY, WhereYAbs, WhichOS, Window, WindowFooter, WindowId, WordLeft, "
    "WordRight, WorkLine, WrapLine, WrapPara, Write, WriteFile, WriteLine, WriteProfileInt, "
    "WriteProfileStr, XlatHelp, YesNo, ZoomWindow";

// The position of a name here is the position its row must have in the table, so a new variable
// goes into both at the same place. The order is not a plain byte sort: EOFMarkerAttr stands after
// EntabOnSave, while a byte sort would put it before EliminateSnow, since capital letters have
// lower codes than small ones. Sorting these lines with an ordinary tool would break the test.
// Some names, such as ListFooter, ListHeader and LoadDir, are also in the command list; that is no
// conflict, because each list is compared with its own table.
const char* const CONFIG_VARIABLE_NAMES =
    "AltBlockAttr, AltCurrWinBorderAttr, AltCursorAttr, AltCursorInBlockAttr, AltEOFMarkerAttr, "
    "AltHelpBoldAttr, AltHelpInfoAttr, AltHelpItalicsAttr, AltHelpLinkAttr, AltHelpReplaceAttr, "
    "AltHelpSelectAttr, AltHelpSubTopicAttr, AltHelpTextAttr, AltHelpTopicAttr, AltHiLiteAttr, "
    "AltMenuBorderAttr, AltMenuGrayAttr, AltMenuSelectAttr, AltMenuSelectGrayAttr, AltMenuSelectLtrAttr, "
    "AltMenuTextAttr, AltMenuTextLtrAttr, AltMsgAttr, AltOtherWinBorderAttr, AltStatusLineAttr, "
    "AltTextAttr, AnsiColor, Attr, AttrSet, AutoIndent, BackupExt, BackupPath, Beep, BlockAttr, "
    "BlockBegCol, BlockBegLine, BlockEndCol, BlockEndLine, BlockId, BorderFlags, Break, BufferFlags, "
    "CaptureId, CenterFinds, ChangeShellPrompt, ClipBoardId, CodePage, ConFlags, CurrAnsiColor, "
    "CurrHistoryList, CurrVideoMode, CurrWinBorderAttr, CurrWinBorderType, Cursor, CursorAttr, "
    "CursorInBlockAttr, CursorTabWidth, DateFormat, DateSeparator, DefaultExt, DetabColumnBlocks, "
    "DetabOnLoad, Directive1Attr, Directive2Attr, Directive3Attr, DisplayBoxed, DosCmdLine, EliminateSnow, "
    "EntabOnSave, EOFMarkerAttr, EOFType, EOLType, EquateEnhancedKbd, ExpandTabs, FileLocking, "
    "FindOptions, FontCharSet, FontFlags, FontName, FontSize, FooterLen, GuiStartupFlags, HelpBoldAttr, "
    "HelpFile, HelpInfoAttr, HelpItalicsAttr, HelpLevel, HelpLineDelay, HelpLinkAttr, HelpReplaceAttr, "
    "HelpSelectAttr, HelpSubTopicAttr, HelpTextAttr, HelpTopicAttr, HiFind, HiLiteAttr, IdleTime, "
    "IncompleteQuoteAttr, Insert, InsertCursorSize, InsertLineBlocksAbove, KbdFlags, KbdId, "
    "KbdMacroRecording, KbdMacroRunning, KbdPath, KeepUndoBeyondSave, KeepWinOnTop, Key, KeyWords1Attr, "
    "KeyWords2Attr, KeyWords3Attr, KeyWords4Attr, KeyWords5Attr, KeyWords6Attr, KeyWords7Attr, "
    "KeyWords8Attr, KeyWords9Attr, KillMax, LastKey, LastMouseKey, LastMouseX, LastMouseY, "
    "LeftHandedMouse, LeftMargin, LineDrawChar, LineDrawing, LineDrawType, LineNumberBorderColor, "
    "LineNumbersAttr, ListFooter, ListHeader, ListTitle, LoadDir, LoadWildFromDOS, LoadWildFromInside, "
    "MacroCmdLine, MakeBackups, Marking, MaxEMS, MaxHistoryPerList, MaxHistorySize, MaxRecentFiles, "
    "MaxXMS, MenuBarY, MenuBorderAttr, MenuGrayAttr, MenuSelectAttr, MenuSelectGrayAttr, "
    "MenuSelectLtrAttr, MenuTextAttr, MenuTextLtrAttr, MouseBlockType, MouseEnabled, MouseHoldTime, "
    "MouseKey, MouseRepeatDelay, MouseX, MouseY, MsgAttr, MsgLevel, MultiLnDlmt1Attr, MultiLnDlmt2Attr, "
    "MultiLnDlmt3Attr, NumberAttr, OtherWinBorderAttr, OtherWinBorderType, OutputDriver, "
    "OverwriteCursorSize, ParaEndStyle, PathToExe, PersistentHistory, PersistentRecentFiles, "
    "PickFileChangesDir, PickFileFlags, PickFilePath, PickFileSortOrder, PopWinCols, PopWinRows, PopWinX1, "
    "PopWinY1, PrintAddFF, PrintBotMargin, PrintCopies, PrintDevice, PrinterFontFlags, PrinterFontName, "
    "PrinterFontSize, PrintFirstPage, PrintFooter, PrintHeader, PrintInit, PrintLastPage, PrintLeftMargin, "
    "PrintLineNumbers, PrintLineSpacing, PrintLinesPerPage, PrintPause, PrintRightMargin, PrintTopMargin, "
    "PrintUseFF, PrintUseScreenFont, PriorityFlags, PromptString, ProtectedSaves, QuittingFile, "
    "QuitToPrompt, Quote1Attr, Quote2Attr, Quote3Attr, ReadFlags, ReadInUse, Redrawn, RemoveTrailingWhite, "
    "ReplaceOptions, RestoreDirOnExit, ReturnEqNextLine, RightMargin, SaveSettingsEnd, SaveState, "
    "ScreenCols, ScreenRows, SearchCurrentDirectory, ShowEofMarker, ShowHelpLine, ShowLineNumberBorder, "
    "ShowLineNumbers, ShowMainMenu, ShowStatusLine, ShowSyntaxHilite, SingleInstance, SingleLnDlmt1Attr, "
    "SingleLnDlmt2Attr, SingleLnDlmt3Attr, SpecialEffects, StartupAnsiColor, StartupAttrSet, StartupFlags, "
    "StartupPath, StartupVideoMode, StatusLineAtTop, StatusLineAttr, StatusLineFillChar, StatusLineRow, "
    "StatusLineUpdating, SwapPath, SynHiInBlocks, TabShiftsBlock, TabType, TabWidth, TemplateExpansion, "
    "TextAttr, ThousandsSeparator, TimeFormat, TimeSeparator, ToEOL1Attr, ToEOL2Attr, ToEOL3Attr, "
    "Transparency, UFEPath, UIFilename, UnMarkAfterPaste, UseCommonDialogs, UseCurrLineIfNoBlock, "
    "UseEnhancedKbd, UseExtendedKbdDriver, UseMouse, VarTabs, ViewFindsId, WinClipFormat, WindowCols, "
    "WindowRows, WindowX1, WindowY1, WinPosLeft, WinPosTop, WordSet, WordWrap, X1, Y1, ZeroBasedTab";
// clang-format on

TEST(BuiltinNames, CommandsInTableOrder) {
  // The expected side comes from the text above and not from the table, so a change to the table
  // alone cannot slip through. It starts AbandonEditor, AbandonFile, AbandonFile+, About: a name
  // with a plus sign is an entry of its own, next to the one without it. To add a command, put its
  // name in the text at the place of its row.
  std::vector<std::string> expected = split(COMMAND_NAMES);
  // Compares the list with the declared count, not with the table itself; the rows are counted by
  // the next check. ASSERT ends the test here on a mismatch, so a list with a lost separator or a
  // forgotten name is reported as two plain numbers and not as a long dump of names. The count is
  // converted to size_t so that both sides have the same type.
  ASSERT_EQ(expected.size(), size_t(BUILTIN_COMMAND_COUNT));
  // Vector equality needs equal sizes and then equal strings at each index. One check thus covers
  // a row that is missing, added, misspelt, in different case or swapped with its neighbour. gtest
  // prints just the first elements of a long container, so for a difference far down the table the
  // message may not show the row; compare the two vectors by index to find it.
  EXPECT_EQ(namesOf(builtinCommands()), expected);
}

// Independent of the command test: it uses another list, another count and another table, and
// needs no fixture, since both sides are built inside the test. A failure in one says nothing
// about the other.
TEST(BuiltinNames, ConfigurationVariablesInTableOrder) {
  // The split works as for the commands. The last name, ZeroBasedTab, has no separator after it,
  // and a variable added behind it needs one put there first, or the two names would merge into
  // one.
  std::vector<std::string> expected = split(CONFIG_VARIABLE_NAMES);
  // Adding or removing a variable means changing three things together: the text, the table and
  // this count. When the text and the count disagree the test stops here, before the names are
  // compared.
  ASSERT_EQ(expected.size(), size_t(CONFIG_VARIABLE_COUNT));
  // If the sizes agreed above and this fails, then either the table has a different number of rows
  // from its declared count, or a name differs or stands at another index. Two neighbours swapped
  // in the table, such as X1 and Y1, are enough to fail it.
  EXPECT_EQ(namesOf(configVariables()), expected);
}

}  // namespace
