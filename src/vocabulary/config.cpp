// Configuration variables: the variable table, the editor's default settings in the
// compiler's copy of the configuration area, slot and string numbers and value ranges.
#include <array>
#include <iterator>

#include "vocabulary/namehash.h"
#include "vocabulary/vocabulary.h"

namespace {

// Byte offset of integer slot n.
constexpr int32_t slot(int n) { return layout::CONFIG_INT_SLOT_OFFSET + 2 * n; }

// One row per variable, sorted like the command table. Location: an integer slot, a string
// slot's offset, the command code of a function form, or 0 for a variable the editor no
// longer stores (those carry an advice text).
// clang-format off
constexpr ConfigVariable CONFIG_VARIABLE_TABLE[] = {
    // int name                  flags                      type    location   advice
    {0, "AltBlockAttr",          CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltCurrWinBorderAttr",  CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltCursorAttr",         CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltCursorInBlockAttr",  CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltEOFMarkerAttr",      CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltHelpBoldAttr",       0,                         T_INT,  0,         ""},
    {0, "AltHelpInfoAttr",       0,                         T_INT,  0,         ""},
    {0, "AltHelpItalicsAttr",    0,                         T_INT,  0,         ""},
    {0, "AltHelpLinkAttr",       0,                         T_INT,  0,         ""},
    {0, "AltHelpReplaceAttr",    0,                         T_INT,  0,         ""},
    {0, "AltHelpSelectAttr",     0,                         T_INT,  0,         ""},
    {0, "AltHelpSubTopicAttr",   0,                         T_INT,  0,         ""},
    {0, "AltHelpTextAttr",       0,                         T_INT,  0,         ""},
    {0, "AltHelpTopicAttr",      0,                         T_INT,  0,         ""},
    {0, "AltHiLiteAttr",         CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuBorderAttr",     CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuGrayAttr",       CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuSelectAttr",     CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuSelectGrayAttr", CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuSelectLtrAttr",  CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuTextAttr",       CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMenuTextLtrAttr",    CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltMsgAttr",            CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltOtherWinBorderAttr", CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltStatusLineAttr",     CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AltTextAttr",           CV_NO_SET | CV_NO_QUERY,   T_INT,  0,         ""},
    {0, "AnsiColor",             0,                         T_INT,  0,         ""},
    {0, "Attr",                  CV_SETTABLE | CV_FUNCTION, T_INT,  514,       nullptr},
    {0, "AttrSet",               CV_NO_CONFIG,              T_INT,  0,         ""},
    {0, "AutoIndent",            0,                         T_INT,  slot(147), nullptr},
    {0, "BackupExt",             0,                         T_STR,  3228,      nullptr},
    {0, "BackupPath",            0,                         T_STR,  3265,      nullptr},
    {0, "Beep",                  0,                         T_BOOL, slot(93),  nullptr},
    {0, "BlockAttr",             0,                         T_INT,  slot(2),   nullptr},
    {0, "BlockBegCol",           CV_FUNCTION,               T_INT,  525,       nullptr},
    {0, "BlockBegLine",          CV_FUNCTION,               T_INT,  796,       nullptr},
    {0, "BlockEndCol",           CV_FUNCTION,               T_INT,  526,       nullptr},
    {0, "BlockEndLine",          CV_FUNCTION,               T_INT,  797,       nullptr},
    {0, "BlockId",               CV_FUNCTION,               T_INT,  940,       nullptr},
    {1, "BorderFlags",           0,                         T_INT,  slot(192), nullptr},
    {0, "Break",                 CV_NO_CONFIG,              T_BOOL, slot(181), nullptr},
    {0, "BufferFlags",           CV_FUNCTION,               T_INT,  575,       nullptr},
    {0, "CaptureId",             CV_SETTABLE | CV_FUNCTION, T_INT,  950,       nullptr},
    {0, "CenterFinds",           0,                         T_BOOL, slot(76),  nullptr},
    {0, "ChangeShellPrompt",     0,                         T_BOOL, slot(77),  nullptr},
    {0, "ClipBoardId",           CV_SETTABLE | CV_FUNCTION, T_INT,  936,       nullptr},
    {0, "CodePage",              CV_NO_SET | CV_NO_CONFIG,  T_INT,  slot(193), nullptr},
    {0, "ConFlags",              0,                         T_INT,  slot(62),  nullptr},
    {0, "CurrAnsiColor",         CV_SETTABLE | CV_FUNCTION, T_INT,  447,       nullptr},
    {0, "CurrHistoryList",       0,                         T_INT,  slot(126), nullptr},
    {0, "CurrVideoMode",         CV_SETTABLE | CV_FUNCTION, T_INT,  394,       nullptr},
    {0, "CurrWinBorderAttr",     0,                         T_INT,  slot(13),  nullptr},
    {0, "CurrWinBorderType",     0,                         T_INT,  slot(148), nullptr},
    {0, "Cursor",                CV_NO_CONFIG,              T_BOOL, slot(149), nullptr},
    {0, "CursorAttr",            0,                         T_INT,  slot(4),   nullptr},
    {0, "CursorInBlockAttr",     0,                         T_INT,  slot(3),   nullptr},
    {0, "CursorTabWidth",        0,                         T_INT,  slot(71),  nullptr},
    {0, "DateFormat",            0,                         T_INT,  slot(117), nullptr},
    {0, "DateSeparator",         0,                         T_INT,  slot(54),  nullptr},
    {0, "DefaultExt",            0,                         T_STR,  3003,      nullptr},
    {0, "DetabColumnBlocks",     0,                         T_BOOL, slot(106), nullptr},
    {0, "DetabOnLoad",           0,                         T_BOOL, slot(110), nullptr},
    {0, "Directive1Attr",        0,                         T_INT,  slot(28),  nullptr},
    {0, "Directive2Attr",        0,                         T_INT,  slot(29),  nullptr},
    {0, "Directive3Attr",        0,                         T_INT,  slot(30),  nullptr},
    {0, "DisplayBoxed",          0,                         T_INT,  slot(118), nullptr},
    {0, "DosCmdLine",            0,                         T_STR,  401,       nullptr},
    {0, "EliminateSnow",         0,                         T_BOOL, 0,         ""},
    {0, "EntabOnSave",           0,                         T_BOOL, slot(111), nullptr},
    {0, "EOFMarkerAttr",         0,                         T_INT,  slot(15),  nullptr},
    {0, "EOFType",               0,                         T_INT,  slot(116), nullptr},
    {0, "EOLType",               0,                         T_INT,  slot(119), nullptr},
    {0, "EquateEnhancedKbd",     0,                         T_BOOL, slot(78),  nullptr},
    {0, "ExpandTabs",            0,                         T_BOOL, slot(150), nullptr},
    {0, "FileLocking",           0,                         T_INT,  slot(143), nullptr},
    {0, "FindOptions",           0,                         T_STR,  2651,      nullptr},
    {0, "FontCharSet",           0,                         T_INT,  slot(66),  nullptr},
    {0, "FontFlags",             0,                         T_INT,  slot(65),  nullptr},
    {0, "FontName",              0,                         T_STR,  3537,      nullptr},
    {0, "FontSize",              0,                         T_INT,  slot(64),  nullptr},
    {1, "FooterLen",             0,                         T_INT,  slot(191), nullptr},
    {0, "GuiStartupFlags",       0,                         T_INT,  slot(60),  nullptr},
    {0, "HelpBoldAttr",          0,                         T_INT,  slot(20),  nullptr},
    {0, "HelpFile",              CV_NO_CONFIG,              T_STR,  331,       nullptr},
    {0, "HelpInfoAttr",          0,                         T_INT,  slot(22),  nullptr},
    {0, "HelpItalicsAttr",       0,                         T_INT,  slot(21),  nullptr},
    {1, "HelpLevel",             CV_NO_CONFIG,              T_INT,  slot(190), nullptr},
    {0, "HelpLineDelay",         0,                         T_INT,  slot(144), nullptr},
    {0, "HelpLinkAttr",          0,                         T_INT,  slot(23),  nullptr},
    {0, "HelpReplaceAttr",       0,                         T_INT,  slot(19),  nullptr},
    {0, "HelpSelectAttr",        0,                         T_INT,  slot(27),  nullptr},
    {0, "HelpSubTopicAttr",      0,                         T_INT,  slot(19),  nullptr},
    {0, "HelpTextAttr",          0,                         T_INT,  slot(19),  nullptr},
    {0, "HelpTopicAttr",         0,                         T_INT,  slot(19),  nullptr},
    {1, "HiFind",                0,                         T_INT,  slot(186), nullptr},
    {0, "HiLiteAttr",            0,                         T_INT,  slot(5),   nullptr},
    {0, "IdleTime",              CV_FUNCTION,               T_INT,  865,       nullptr},
    {0, "IncompleteQuoteAttr",   0,                         T_INT,  slot(52),  nullptr},
    {0, "Insert",                0,                         T_BOOL, slot(152), nullptr},
    {0, "InsertCursorSize",      0,                         T_INT,  slot(151), nullptr},
    {0, "InsertLineBlocksAbove", 0,                         T_BOOL, slot(79),  nullptr},
    {0, "KbdFlags",              0,                         T_INT,  slot(61),  nullptr},
    {0, "KbdId",                 CV_FUNCTION,               T_INT,  878,       nullptr},
    {0, "KbdMacroRecording",     CV_SETTABLE | CV_FUNCTION, T_INT,  549,       nullptr},
    {0, "KbdMacroRunning",       CV_SETTABLE | CV_FUNCTION, T_INT,  551,       nullptr},
    {0, "KbdPath",               0,                         T_STR,  2933,      nullptr},
    {0, "KeepUndoBeyondSave",    0,                         T_BOOL, slot(107), nullptr},
    {0, "KeepWinOnTop",          0,                         T_BOOL, slot(163), nullptr},
    {0, "Key",                   0,                         T_INT,  slot(177), nullptr},
    {0, "KeyWords1Attr",         0,                         T_INT,  slot(43),  nullptr},
    {0, "KeyWords2Attr",         0,                         T_INT,  slot(44),  nullptr},
    {0, "KeyWords3Attr",         0,                         T_INT,  slot(45),  nullptr},
    {0, "KeyWords4Attr",         0,                         T_INT,  slot(46),  nullptr},
    {0, "KeyWords5Attr",         0,                         T_INT,  slot(47),  nullptr},
    {0, "KeyWords6Attr",         0,                         T_INT,  slot(48),  nullptr},
    {0, "KeyWords7Attr",         0,                         T_INT,  slot(49),  nullptr},
    {0, "KeyWords8Attr",         0,                         T_INT,  slot(50),  nullptr},
    {0, "KeyWords9Attr",         0,                         T_INT,  slot(51),  nullptr},
    {0, "KillMax",               0,                         T_INT,  slot(120), nullptr},
    {0, "LastKey",               0,                         T_INT,  slot(176), nullptr},
    {0, "LastMouseKey",          0,                         T_INT,  slot(172), nullptr},
    {0, "LastMouseX",            0,                         T_INT,  slot(173), nullptr},
    {0, "LastMouseY",            0,                         T_INT,  slot(174), nullptr},
    {0, "LeftHandedMouse",       0,                         T_BOOL, 0,         "Instead, use the Windows Control Panel to set this option"},
    {0, "LeftMargin",            0,                         T_INT,  slot(121), nullptr},
    {0, "LineDrawChar",          0,                         T_INT,  slot(57),  nullptr},
    {0, "LineDrawing",           0,                         T_BOOL, slot(153), nullptr},
    {0, "LineDrawType",          0,                         T_INT,  slot(122), nullptr},
    {0, "LineNumberBorderColor", 0,                         T_INT,  slot(165), nullptr},
    {0, "LineNumbersAttr",       0,                         T_INT,  slot(18),  nullptr},
    {0, "ListFooter",            0,                         T_STR,  2221,      nullptr},
    {0, "ListHeader",            0,                         T_STR,  1961,      nullptr},
    {0, "ListTitle",             0,                         T_STR,  2566,      nullptr},
    {0, "LoadDir",               0,                         T_STR,  1441,      nullptr},
    {0, "LoadWildFromDOS",       0,                         T_BOOL, slot(80),  nullptr},
    {0, "LoadWildFromInside",    0,                         T_BOOL, slot(81),  nullptr},
    {0, "MacroCmdLine",          0,                         T_STR,  661,       nullptr},
    {0, "MakeBackups",           0,                         T_BOOL, slot(82),  nullptr},
    {0, "Marking",               CV_SETTABLE | CV_FUNCTION, T_INT,  316,       nullptr},
    {0, "MaxEMS",                0,                         T_INT,  0,         ""},
    {0, "MaxHistoryPerList",     0,                         T_INT,  slot(124), nullptr},
    {0, "MaxHistorySize",        0,                         T_INT,  slot(123), nullptr},
    {0, "MaxRecentFiles",        0,                         T_INT,  slot(125), nullptr},
    {0, "MaxXMS",                0,                         T_INT,  0,         ""},
    {1, "MenuBarY",              0,                         T_INT,  slot(185), nullptr},
    {0, "MenuBorderAttr",        0,                         T_INT,  slot(8),   nullptr},
    {0, "MenuGrayAttr",          0,                         T_INT,  slot(11),  nullptr},
    {0, "MenuSelectAttr",        0,                         T_INT,  slot(9),   nullptr},
    {0, "MenuSelectGrayAttr",    0,                         T_INT,  slot(12),  nullptr},
    {0, "MenuSelectLtrAttr",     0,                         T_INT,  slot(10),  nullptr},
    {0, "MenuTextAttr",          0,                         T_INT,  slot(6),   nullptr},
    {0, "MenuTextLtrAttr",       0,                         T_INT,  slot(7),   nullptr},
    {0, "MouseBlockType",        0,                         T_INT,  slot(145), nullptr},
    {0, "MouseEnabled",          CV_NO_SET,                 T_INT,  slot(175), nullptr},
    {0, "MouseHoldTime",         0,                         T_INT,  slot(127), nullptr},
    {0, "MouseKey",              0,                         T_INT,  slot(169), nullptr},
    {0, "MouseRepeatDelay",      0,                         T_INT,  slot(56),  nullptr},
    {0, "MouseX",                0,                         T_INT,  slot(170), nullptr},
    {0, "MouseY",                0,                         T_INT,  slot(171), nullptr},
    {0, "MsgAttr",               0,                         T_INT,  slot(16),  nullptr},
    {0, "MsgLevel",              CV_NO_CONFIG,              T_INT,  slot(128), nullptr},
    {0, "MultiLnDlmt1Attr",      0,                         T_INT,  slot(31),  nullptr},
    {0, "MultiLnDlmt2Attr",      0,                         T_INT,  slot(32),  nullptr},
    {0, "MultiLnDlmt3Attr",      0,                         T_INT,  slot(33),  nullptr},
    {0, "NumberAttr",            0,                         T_INT,  slot(53),  nullptr},
    {0, "OtherWinBorderAttr",    0,                         T_INT,  slot(14),  nullptr},
    {0, "OtherWinBorderType",    0,                         T_INT,  slot(160), nullptr},
    {0, "OutputDriver",          CV_FUNCTION,               T_INT,  588,       nullptr},
    {0, "OverwriteCursorSize",   0,                         T_INT,  slot(154), nullptr},
    {0, "ParaEndStyle",          0,                         T_INT,  slot(142), nullptr},
    {1, "PathToExe",             0,                         T_STR,  1701,      nullptr},
    {0, "PersistentHistory",     0,                         T_BOOL, slot(101), nullptr},
    {0, "PersistentRecentFiles", 0,                         T_BOOL, slot(102), nullptr},
    {0, "PickFileChangesDir",    0,                         T_BOOL, slot(98),  nullptr},
    {0, "PickFileFlags",         0,                         T_INT,  slot(58),  nullptr},
    {0, "PickFilePath",          0,                         T_STR,  921,       nullptr},
    {0, "PickFileSortOrder",     0,                         T_STR,  3525,      nullptr},
    {0, "PopWinCols",            CV_FUNCTION,               T_INT,  555,       nullptr},
    {0, "PopWinRows",            CV_FUNCTION,               T_INT,  556,       nullptr},
    {0, "PopWinX1",              CV_FUNCTION,               T_INT,  363,       nullptr},
    {0, "PopWinY1",              CV_FUNCTION,               T_INT,  364,       nullptr},
    {0, "PrintAddFF",            0,                         T_BOOL, 0,         ""},
    {0, "PrintBotMargin",        0,                         T_INT,  slot(129), nullptr},
    {0, "PrintCopies",           0,                         T_INT,  slot(130), nullptr},
    {0, "PrintDevice",           0,                         T_STR,  0,         ""},
    {0, "PrinterFontFlags",      0,                         T_INT,  slot(70),  nullptr},
    {0, "PrinterFontName",       0,                         T_STR,  3574,      nullptr},
    {0, "PrinterFontSize",       0,                         T_INT,  slot(69),  nullptr},
    {0, "PrintFirstPage",        0,                         T_INT,  slot(131), nullptr},
    {0, "PrintFooter",           0,                         T_STR,  3219,      nullptr},
    {0, "PrintHeader",           0,                         T_STR,  3210,      nullptr},
    {0, "PrintInit",             0,                         T_STR,  0,         ""},
    {0, "PrintLastPage",         0,                         T_INT,  slot(132), nullptr},
    {0, "PrintLeftMargin",       0,                         T_INT,  slot(133), nullptr},
    {0, "PrintLineNumbers",      0,                         T_BOOL, slot(83),  nullptr},
    {0, "PrintLineSpacing",      0,                         T_INT,  slot(134), nullptr},
    {0, "PrintLinesPerPage",     0,                         T_INT,  slot(135), nullptr},
    {0, "PrintPause",            0,                         T_BOOL, slot(84),  nullptr},
    {0, "PrintRightMargin",      0,                         T_INT,  slot(136), nullptr},
    {0, "PrintTopMargin",        0,                         T_INT,  slot(137), nullptr},
    {0, "PrintUseFF",            0,                         T_BOOL, 0,         ""},
    {0, "PrintUseScreenFont",    0,                         T_BOOL, slot(85),  nullptr},
    {0, "PriorityFlags",         0,                         T_INT,  slot(63),  nullptr},
    {0, "PromptString",          0,                         T_STR,  2481,      nullptr},
    {0, "ProtectedSaves",        0,                         T_BOOL, slot(86),  nullptr},
    {0, "QuittingFile",          0,                         T_BOOL, slot(184), nullptr},
    {0, "QuitToPrompt",          0,                         T_BOOL, slot(87),  nullptr},
    {0, "Quote1Attr",            0,                         T_INT,  slot(37),  nullptr},
    {0, "Quote2Attr",            0,                         T_INT,  slot(38),  nullptr},
    {0, "Quote3Attr",            0,                         T_INT,  slot(39),  nullptr},
    {0, "ReadFlags",             0,                         T_INT,  slot(180), nullptr},
    {1, "ReadInUse",             0,                         T_INT,  slot(187), nullptr},
    {0, "Redrawn",               0,                         T_INT,  slot(188), nullptr},
    {0, "RemoveTrailingWhite",   0,                         T_BOOL, slot(88),  nullptr},
    {0, "ReplaceOptions",        0,                         T_STR,  2662,      nullptr},
    {0, "RestoreDirOnExit",      0,                         T_BOOL, slot(99),  nullptr},
    {0, "ReturnEqNextLine",      0,                         T_BOOL, slot(89),  nullptr},
    {0, "RightMargin",           0,                         T_INT,  slot(138), nullptr},
    {1, "SaveSettingsEnd",       0,                         T_INT,  slot(166), nullptr},
    {0, "SaveState",             0,                         T_INT,  slot(139), nullptr},
    {0, "ScreenCols",            CV_FUNCTION,               T_INT,  306,       nullptr},
    {0, "ScreenRows",            CV_FUNCTION,               T_INT,  307,       nullptr},
    {0, "SearchCurrentDirectory",0,                         T_BOOL, slot(114), nullptr},
    {0, "ShowEofMarker",         0,                         T_BOOL, slot(155), nullptr},
    {0, "ShowHelpLine",          0,                         T_BOOL, slot(90),  nullptr},
    {0, "ShowLineNumberBorder",  0,                         T_INT,  slot(164), nullptr},
    {0, "ShowLineNumbers",       0,                         T_BOOL, slot(156), nullptr},
    {0, "ShowMainMenu",          0,                         T_BOOL, slot(92),  nullptr},
    {0, "ShowStatusLine",        0,                         T_BOOL, slot(91),  nullptr},
    {0, "ShowSyntaxHilite",      0,                         T_BOOL, slot(105), nullptr},
    {0, "SingleInstance",        0,                         T_BOOL, slot(112), nullptr},
    {0, "SingleLnDlmt1Attr",     0,                         T_INT,  slot(34),  nullptr},
    {0, "SingleLnDlmt2Attr",     0,                         T_INT,  slot(35),  nullptr},
    {0, "SingleLnDlmt3Attr",     0,                         T_INT,  slot(36),  nullptr},
    {0, "SpecialEffects",        0,                         T_INT,  slot(159), nullptr},
    {0, "StartupAnsiColor",      0,                         T_INT,  slot(72),  nullptr},
    {0, "StartupAttrSet",        0,                         T_INT,  0,         ""},
    {0, "StartupFlags",          0,                         T_INT,  slot(59),  nullptr},
    {0, "StartupPath",           0,                         T_STR,  1181,      nullptr},
    {0, "StartupVideoMode",      CV_SETTABLE | CV_FUNCTION, T_INT,  962,       nullptr},
    {0, "StatusLineAtTop",       0,                         T_BOOL, slot(94),  nullptr},
    {0, "StatusLineAttr",        0,                         T_INT,  slot(17),  nullptr},
    {0, "StatusLineFillChar",    0,                         T_INT,  slot(157), nullptr},
    {0, "StatusLineRow",         CV_NO_SET,                 T_INT,  slot(189), nullptr},
    {0, "StatusLineUpdating",    0,                         T_BOOL, slot(100), nullptr},
    {0, "SwapPath",              0,                         T_STR,  0,         ""},
    {0, "SynHiInBlocks",         0,                         T_BOOL, slot(113), nullptr},
    {0, "TabShiftsBlock",        0,                         T_BOOL, slot(109), nullptr},
    {0, "TabType",               0,                         T_INT,  slot(140), nullptr},
    {0, "TabWidth",              0,                         T_INT,  slot(158), nullptr},
    {0, "TemplateExpansion",     0,                         T_BOOL, slot(103), nullptr},
    {0, "TextAttr",              0,                         T_INT,  slot(1),   nullptr},
    {0, "ThousandsSeparator",    CV_NO_CONFIG,              T_INT,  slot(194), nullptr},
    {0, "TimeFormat",            0,                         T_INT,  slot(141), nullptr},
    {0, "TimeSeparator",         0,                         T_INT,  slot(55),  nullptr},
    {0, "ToEOL1Attr",            0,                         T_INT,  slot(40),  nullptr},
    {0, "ToEOL2Attr",            0,                         T_INT,  slot(41),  nullptr},
    {0, "ToEOL3Attr",            0,                         T_INT,  slot(42),  nullptr},
    {0, "Transparency",          0,                         T_INT,  slot(162), nullptr},
    {0, "UFEPath",               0,                         T_STR,  2673,      nullptr},
    {0, "UIFilename",            CV_FUNCTION,               T_STR,  941,       nullptr},
    {0, "UnMarkAfterPaste",      0,                         T_BOOL, slot(95),  nullptr},
    {0, "UseCommonDialogs",      0,                         T_BOOL, slot(108), nullptr},
    {0, "UseCurrLineIfNoBlock",  0,                         T_BOOL, slot(96),  nullptr},
    {0, "UseEnhancedKbd",        0,                         T_BOOL, 0,         ""},
    {0, "UseExtendedKbdDriver",  0,                         T_BOOL, 0,         ""},
    {0, "UseMouse",              0,                         T_BOOL, slot(97),  nullptr},
    {0, "VarTabs",               0,                         T_STR,  3136,      nullptr},
    {0, "ViewFindsId",           CV_SETTABLE | CV_FUNCTION, T_INT,  938,       nullptr},
    {0, "WinClipFormat",         0,                         T_INT,  slot(0),   nullptr},
    {0, "WindowCols",            CV_FUNCTION,               T_INT,  311,       nullptr},
    {0, "WindowRows",            CV_FUNCTION,               T_INT,  312,       nullptr},
    {0, "WindowX1",              CV_FUNCTION,               T_INT,  326,       nullptr},
    {0, "WindowY1",              CV_FUNCTION,               T_INT,  327,       nullptr},
    {0, "WinPosLeft",            0,                         T_INT,  slot(67),  nullptr},
    {0, "WinPosTop",             0,                         T_INT,  slot(68),  nullptr},
    {0, "WordSet",               0,                         T_STR,  3173,      nullptr},
    {0, "WordWrap",              0,                         T_INT,  slot(161), nullptr},
    {0, "X1",                    0,                         T_INT,  slot(167), nullptr},
    {0, "Y1",                    0,                         T_INT,  slot(168), nullptr},
    {0, "ZeroBasedTab",          0,                         T_BOOL, slot(104), nullptr},
};
// clang-format on
static_assert(std::size(CONFIG_VARIABLE_TABLE) == CONFIG_VARIABLE_COUNT, "the editor has 281 settings");

// String slots in string-number order; each takes capacity + 5 bytes and the next follows.
// clang-format off
constexpr ConfigStringSlot STRING_SLOTS[] = {
    {"HelpFile", 331, 65},            // 0
    {"DosCmdLine", 401, 255},         // 1
    {"MacroCmdLine", 661, 255},       // 2
    {"PickFilePath", 921, 255},       // 3
    {"StartupPath", 1181, 255},       // 4
    {"LoadDir", 1441, 255},           // 5
    {"PathToExe", 1701, 255},         // 6
    {"ListHeader", 1961, 255},        // 7
    {"ListFooter", 2221, 255},        // 8
    {"PromptString", 2481, 80},       // 9
    {"ListTitle", 2566, 80},          // 10
    {"FindOptions", 2651, 6},         // 11
    {"ReplaceOptions", 2662, 6},      // 12
    {"UFEPath", 2673, 255},           // 13
    {"KbdPath", 2933, 65},            // 14
    {"DefaultExt", 3003, 128},        // 15
    {"VarTabs", 3136, 32},            // 16
    {"WordSet", 3173, 32},            // 17
    {"PrintHeader", 3210, 4},         // 18
    {"PrintFooter", 3219, 4},         // 19
    {"BackupExt", 3228, 32},          // 20
    {"BackupPath", 3265, 255},        // 21
    {"PickFileSortOrder", 3525, 7},   // 22
    {"FontName", 3537, 32},           // 23
    {"PrinterFontName", 3574, 32},    // 24
};
// clang-format on
static_assert(std::size(STRING_SLOTS) == CONFIG_STRING_SLOT_COUNT);

// Checks at compile time that the hand-written offsets in STRING_SLOTS leave neither gap nor
// overlap between the start of the settings and the end of the area. A slot is capacity + 5 bytes
// because putString() stores two 16-bit numbers in front of the text and one NUL behind it.
// Changing a capacity therefore means moving the offset of every later slot, and the string
// locations in CONFIG_VARIABLE_TABLE with them.
constexpr bool stringSlotsAreContiguous() {
  // Anchors the chain: the loop below only compares neighbours, so without this test all slots
  // could be shifted by the same amount and still pass.
  if (STRING_SLOTS[0].offset != layout::CONFIG_SETTINGS_OFFSET) return false;
  // Starts at 1 because each slot is compared with its predecessor. For example DosCmdLine must
  // start at 331 + 65 + 5 = 401, and MacroCmdLine at 401 + 255 + 5 = 661.
  for (int i = 1; i < CONFIG_STRING_SLOT_COUNT; ++i)
    if (STRING_SLOTS[i].offset != STRING_SLOTS[i - 1].offset + STRING_SLOTS[i - 1].capacity + 5) return false;
  // The last slot has no successor to be compared with, so its end is tested against the start of
  // the integer slots instead.
  const ConfigStringSlot& last = STRING_SLOTS[CONFIG_STRING_SLOT_COUNT - 1];
  // PrinterFontName starts at 3574 and holds 32 characters, so the integer slots must begin at
  // 3574 + 32 + 5 = 3611. The second half asks that the position just after the last integer slot
  // is the size of the area: with 196 slots of two bytes that is 3611 + 392 = 4003.
  return last.offset + last.capacity + 5 == layout::CONFIG_INT_SLOT_OFFSET &&
         slot(layout::CONFIG_INT_SLOT_COUNT) == layout::CONFIG_AREA_SIZE;
}
// The accessors further down rely on this layout: stringNumber() finds a slot by its exact offset,
// and isIntegerSlot() takes everything from the integer offset to the end of the area as integers.
static_assert(stringSlotsAreContiguous(), "string slots and integer slots must tile the settings");

// Compares two NUL-terminated names exactly, including upper and lower case. It is written as a
// loop so that it can run in the static_assert below as well as at run time in slotNumber(). Both
// pointers must be non-null.
constexpr bool sameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a. The names are equal only if both
  // stand on the NUL here; when one is a prefix of the other, as with "KeyWords" and
  // "KeyWords1Attr", one side is NUL and the other is not, and neither string is read past its
  // end.
  return *a == *b;
}

// Every string variable with a location points at its own string slot.
constexpr bool stringLocationsMatch() {
  // The check runs from variables to slots only: a string slot that no variable points at would
  // not be reported, but a variable pointing into the middle of a slot or at a slot with another
  // name is.
  for (const ConfigVariable& row : CONFIG_VARIABLE_TABLE) {
    // Only rows whose location really is an offset are tested. A location of 0 marks a variable
    // without storage, such as PrintInit, and with CV_FUNCTION the number is a command code:
    // UIFilename has 941, which as an offset would fall inside the PickFilePath slot.
    if (row.type != T_STR || row.location == 0 || (row.flags & CV_FUNCTION)) continue;
    // Stays false when no slot starts at the location, so a wrong offset fails in the same way as
    // a wrong name.
    bool found = false;
    // Slot offsets are distinct because the slots tile the area, so at most one slot matches and a
    // later pass cannot overwrite the result.
    for (const ConfigStringSlot& s : STRING_SLOTS)
      if (s.offset == row.location) found = sameName(s.name, row.name);
    // One bad row is enough to fail the whole check and stop the build.
    if (!found) return false;
  }
  // Reached when every stored string variable has been matched with the slot of the same name.
  return true;
}
// Keeps the two hand-written tables in step: renaming a string variable or moving its slot has to
// be done in both CONFIG_VARIABLE_TABLE and STRING_SLOTS.
static_assert(stringLocationsMatch(), "a string variable's location must be its string slot");

// The editor's default for each integer slot.
constexpr uint16_t INT_SLOT_DEFAULTS[] = {
    7,      // 0 WinClipFormat
    240,    // 1 TextAttr
    15,     // 2 BlockAttr
    112,    // 3 CursorInBlockAttr
    176,    // 4 CursorAttr
    116,    // 5 HiLiteAttr
    112,    // 6 MenuTextAttr
    116,    // 7 MenuTextLtrAttr
    112,    // 8 MenuBorderAttr
    31,     // 9 MenuSelectAttr
    28,     // 10 MenuSelectLtrAttr
    120,    // 11 MenuGrayAttr
    23,     // 12 MenuSelectGrayAttr
    240,    // 13 CurrWinBorderAttr
    241,    // 14 OtherWinBorderAttr
    112,    // 15 EOFMarkerAttr
    112,    // 16 MsgAttr
    31,     // 17 StatusLineAttr
    112,    // 18 LineNumbersAttr
    23,     // 19 HelpReplaceAttr/HelpSubTopicAttr/HelpTextAttr/HelpTopicAttr
    31,     // 20 HelpBoldAttr
    29,     // 21 HelpItalicsAttr
    26,     // 22 HelpInfoAttr
    30,     // 23 HelpLinkAttr
    0,      // 24 (none)
    0,      // 25 (none)
    0,      // 26 (none)
    113,    // 27 HelpSelectAttr
    244,    // 28 Directive1Attr
    244,    // 29 Directive2Attr
    244,    // 30 Directive3Attr
    242,    // 31 MultiLnDlmt1Attr
    242,    // 32 MultiLnDlmt2Attr
    242,    // 33 MultiLnDlmt3Attr
    242,    // 34 SingleLnDlmt1Attr
    242,    // 35 SingleLnDlmt2Attr
    242,    // 36 SingleLnDlmt3Attr
    245,    // 37 Quote1Attr
    245,    // 38 Quote2Attr
    245,    // 39 Quote3Attr
    242,    // 40 ToEOL1Attr
    242,    // 41 ToEOL2Attr
    242,    // 42 ToEOL3Attr
    249,    // 43 KeyWords1Attr
    246,    // 44 KeyWords2Attr
    253,    // 45 KeyWords3Attr
    252,    // 46 KeyWords4Attr
    243,    // 47 KeyWords5Attr
    243,    // 48 KeyWords6Attr
    249,    // 49 KeyWords7Attr
    249,    // 50 KeyWords8Attr
    249,    // 51 KeyWords9Attr
    192,    // 52 IncompleteQuoteAttr
    245,    // 53 NumberAttr
    47,     // 54 DateSeparator
    58,     // 55 TimeSeparator
    0,      // 56 MouseRepeatDelay
    254,    // 57 LineDrawChar
    7,      // 58 PickFileFlags
    0,      // 59 StartupFlags
    73,     // 60 GuiStartupFlags
    0,      // 61 KbdFlags
    18,     // 62 ConFlags
    1,      // 63 PriorityFlags
    10,     // 64 FontSize
    0,      // 65 FontFlags
    0,      // 66 FontCharSet
    0,      // 67 WinPosLeft
    0,      // 68 WinPosTop
    10,     // 69 PrinterFontSize
    0,      // 70 PrinterFontFlags
    0,      // 71 CursorTabWidth
    0,      // 72 StartupAnsiColor
    0,      // 73 (none)
    0,      // 74 (none)
    0,      // 75 (none)
    0,      // 76 CenterFinds
    1,      // 77 ChangeShellPrompt
    1,      // 78 EquateEnhancedKbd
    0,      // 79 InsertLineBlocksAbove
    1,      // 80 LoadWildFromDOS
    0,      // 81 LoadWildFromInside
    1,      // 82 MakeBackups
    0,      // 83 PrintLineNumbers
    0,      // 84 PrintPause
    1,      // 85 PrintUseScreenFont
    1,      // 86 ProtectedSaves
    0,      // 87 QuitToPrompt
    1,      // 88 RemoveTrailingWhite
    0,      // 89 ReturnEqNextLine
    1,      // 90 ShowHelpLine
    1,      // 91 ShowStatusLine
    1,      // 92 ShowMainMenu
    1,      // 93 Beep
    1,      // 94 StatusLineAtTop
    1,      // 95 UnMarkAfterPaste
    0,      // 96 UseCurrLineIfNoBlock
    1,      // 97 UseMouse
    0,      // 98 PickFileChangesDir
    1,      // 99 RestoreDirOnExit
    1,      // 100 StatusLineUpdating
    1,      // 101 PersistentHistory
    1,      // 102 PersistentRecentFiles
    0,      // 103 TemplateExpansion
    0,      // 104 ZeroBasedTab
    1,      // 105 ShowSyntaxHilite
    1,      // 106 DetabColumnBlocks
    0,      // 107 KeepUndoBeyondSave
    0,      // 108 UseCommonDialogs
    0,      // 109 TabShiftsBlock
    0,      // 110 DetabOnLoad
    0,      // 111 EntabOnSave
    0,      // 112 SingleInstance
    0,      // 113 SynHiInBlocks
    1,      // 114 SearchCurrentDirectory
    0,      // 115 (none)
    2,      // 116 EOFType
    4,      // 117 DateFormat
    1,      // 118 DisplayBoxed
    0,      // 119 EOLType
    1000,   // 120 KillMax
    0,      // 121 LeftMargin
    1,      // 122 LineDrawType
    20000,  // 123 MaxHistorySize
    500,    // 124 MaxHistoryPerList
    500,    // 125 MaxRecentFiles
    0,      // 126 CurrHistoryList
    9,      // 127 MouseHoldTime
    2,      // 128 MsgLevel
    0,      // 129 PrintBotMargin
    1,      // 130 PrintCopies
    0,      // 131 PrintFirstPage
    0,      // 132 PrintLastPage
    0,      // 133 PrintLeftMargin
    1,      // 134 PrintLineSpacing
    0,      // 135 PrintLinesPerPage
    0,      // 136 PrintRightMargin
    0,      // 137 PrintTopMargin
    72,     // 138 RightMargin
    0,      // 139 SaveState
    1,      // 140 TabType
    2,      // 141 TimeFormat
    0,      // 142 ParaEndStyle
    0,      // 143 FileLocking
    6,      // 144 HelpLineDelay
    0,      // 145 MouseBlockType
    0,      // 146 (none)
    1,      // 147 AutoIndent
    2,      // 148 CurrWinBorderType
    1,      // 149 Cursor
    1,      // 150 ExpandTabs
    4,      // 151 InsertCursorSize
    1,      // 152 Insert
    0,      // 153 LineDrawing
    2,      // 154 OverwriteCursorSize
    1,      // 155 ShowEofMarker
    0,      // 156 ShowLineNumbers
    32,     // 157 StatusLineFillChar
    8,      // 158 TabWidth
    74,     // 159 SpecialEffects
    2,      // 160 OtherWinBorderType
    0,      // 161 WordWrap
    0,      // 162 Transparency
    0,      // 163 KeepWinOnTop
    1,      // 164 ShowLineNumberBorder
    0,      // 165 LineNumberBorderColor
    0,      // 166 SaveSettingsEnd
    0,      // 167 X1
    0,      // 168 Y1
    0,      // 169 MouseKey
    0,      // 170 MouseX
    0,      // 171 MouseY
    0,      // 172 LastMouseKey
    0,      // 173 LastMouseX
    0,      // 174 LastMouseY
    0,      // 175 MouseEnabled
    0,      // 176 LastKey
    0,      // 177 Key
    0,      // 178 (none)
    0,      // 179 (none)
    0,      // 180 ReadFlags
    0,      // 181 Break
    0,      // 182 (none)
    0,      // 183 (none)
    0,      // 184 QuittingFile
    0,      // 185 MenuBarY
    0,      // 186 HiFind
    0,      // 187 ReadInUse
    0,      // 188 Redrawn
    1,      // 189 StatusLineRow
    0,      // 190 HelpLevel
    0,      // 191 FooterLen
    0,      // 192 BorderFlags
    0,      // 193 CodePage
    44,     // 194 ThousandsSeparator
    0,      // 195 (none)
};
// The array takes its length from its rows, so a dropped or added row is caught here. Two swapped
// rows are not: the position alone decides which slot gets a value, and the numbers in the row
// comments are not checked by anything.
static_assert(std::size(INT_SLOT_DEFAULTS) == layout::CONFIG_INT_SLOT_COUNT);

// Ranges the configuration section enforces for the slots 115 to 165.
constexpr int FIRST_RANGED_SLOT = 115;
// Inclusive limits for one integer slot. The table has no slot numbers of its own: row i belongs
// to slot FIRST_RANGED_SLOT + i, so slots without a variable (115 and 146) still need a
// placeholder row to keep the later ones in place.
struct SlotRange {
  // Signed, unlike the maximum; valueRange() widens both to 32 bits before they are compared with
  // anything.
  int16_t minimum;
  // Unsigned because some limits use the full 16 bits, such as 65535 for MaxHistorySize and
  // PrintCopies, which a signed 16-bit field could not hold.
  uint16_t maximum;
};
// clang-format off
constexpr SlotRange SLOT_RANGES[] = {
    {0, 0},           // 115 (none)
    {0, 3},           // 116 EOFType
    {1, 12},          // 117 DateFormat
    {0, 2},           // 118 DisplayBoxed
    {0, 3},           // 119 EOLType
    {0, 1000},        // 120 KillMax
    {0, 32000},       // 121 LeftMargin
    {1, 7},           // 122 LineDrawType
    {0, 65535},       // 123 MaxHistorySize
    {0, 5000},        // 124 MaxHistoryPerList
    {0, 10000},       // 125 MaxRecentFiles
    {0, 255},         // 126 CurrHistoryList
    {1, 36},          // 127 MouseHoldTime
    {0, 2},           // 128 MsgLevel
    {0, 255},         // 129 PrintBotMargin
    {1, 65535},       // 130 PrintCopies
    {0, 65535},       // 131 PrintFirstPage
    {0, 65535},       // 132 PrintLastPage
    {0, 255},         // 133 PrintLeftMargin
    {1, 256},         // 134 PrintLineSpacing
    {0, 255},         // 135 PrintLinesPerPage
    {0, 255},         // 136 PrintRightMargin
    {0, 255},         // 137 PrintTopMargin
    {0, 32000},       // 138 RightMargin
    {0, 2},           // 139 SaveState
    {0, 3},           // 140 TabType
    {1, 4},           // 141 TimeFormat
    {0, 1},           // 142 ParaEndStyle
    {0, 2},           // 143 FileLocking
    {0, 18},          // 144 HelpLineDelay
    {0, 3},           // 145 MouseBlockType
    {0, 0},           // 146 (none)
    {0, 2},           // 147 AutoIndent
    {1, 8},           // 148 CurrWinBorderType
    {0, 1},           // 149 Cursor
    {0, 1},           // 150 ExpandTabs
    {0, 9},           // 151 InsertCursorSize
    {0, 1},           // 152 Insert
    {0, 1},           // 153 LineDrawing
    {0, 9},           // 154 OverwriteCursorSize
    {0, 1},           // 155 ShowEofMarker
    {0, 1},           // 156 ShowLineNumbers
    {0, 255},         // 157 StatusLineFillChar
    {1, 255},         // 158 TabWidth
    {0, 246},         // 159 SpecialEffects
    {1, 8},           // 160 OtherWinBorderType
    {0, 2},           // 161 WordWrap
    {0, 80},          // 162 Transparency
    {0, 1},           // 163 KeepWinOnTop
    {0, 2},           // 164 ShowLineNumberBorder
    {0, 1},           // 165 LineNumberBorderColor
};
// clang-format on
constexpr int LAST_RANGED_SLOT = FIRST_RANGED_SLOT + int(std::size(SLOT_RANGES)) - 1;
// The table has 51 rows, so the last slot is 115 + 51 - 1 = 165. A missing or extra row would
// shift the ranges of the slots after it, and this assertion stops the build when the count
// changes.
static_assert(LAST_RANGED_SLOT == 165);

// Default texts of the string slots; VarTabs and WordSet are byte sets, built below.
struct StringDefault {
  // String number, that is the index into STRING_SLOTS. Numbers not listed here keep the empty
  // text that defaultConfigArea() gives to all slots first.
  int number;
  // NUL-terminated text, which must not be longer than the capacity of its slot. The text for slot
  // 15, for instance, has 53 characters and the slot takes 128.
  const char* text;
};
// clang-format off
constexpr StringDefault STRING_DEFAULTS[] = {
    {0, "ufehelp"},
    {11, "I"},
    {15, "ui s si c cpp h java pas inc bat prg txt doc html asm"},
    {20, ".bak"},
    {22, "f"},
    {23, "Consolas"},
    {24, "Courier New"},
};
// clang-format on
constexpr int VAR_TABS_STRING = 16;
// Like VAR_TABS_STRING, an index into STRING_SLOTS, so it must follow if the slots are renumbered.
// Both slots have a capacity of 32, exactly BYTE_SET_SIZE, so a set fills its slot completely.
constexpr int WORD_SET_STRING = 17;
// Only the leading bytes are listed; defaultConfigArea() copies them into a zeroed buffer of
// BYTE_SET_SIZE bytes, which supplies the other 26.
constexpr uint8_t VAR_TABS_DEFAULT[] = {0x10, 0x01, 0x01, 0x01, 0x00, 0x01};  // then zero bytes
// A 256-bit character set: bit n % 8 of byte n / 8 stands for the character n.
constexpr int BYTE_SET_SIZE = 32;

// Stores a 16-bit value with the low byte first, whatever the byte order of the machine that
// compiles this. The default of KillMax, 1000 or 0x03E8, goes to slot 120 at offset 3611 + 240 =
// 3851: byte 3851 becomes 0xE8 and byte 3852 becomes 0x03. The offset need not be even; the
// integer slots in fact start at an odd one.
constexpr void put16(ConfigArea& area, int offset, uint16_t value) {
  area[offset] = uint8_t(value & 0xFF);
  area[offset + 1] = uint8_t(value >> 8);
}

// Stores a 32-bit value as two 16-bit halves, the low half first, so that together with put16()
// all four bytes run from lowest to highest. It covers the bytes offset to offset + 3.
constexpr void put32(ConfigArea& area, int offset, uint32_t value) {
  put16(area, offset, uint16_t(value & 0xFFFF));
  put16(area, offset + 2, uint16_t(value >> 16));
}

// Writes a string slot: capacity, length, the characters and a NUL.
constexpr void putString(ConfigArea& area, int number, const uint8_t* text, int length) {
  // The number is used as an index without a check and must be below CONFIG_STRING_SLOT_COUNT. The
  // length must not exceed the capacity of the slot, or the text would run into the header of the
  // next one.
  const ConfigStringSlot& s = STRING_SLOTS[number];
  // The capacity is written on every call, also for an empty text, so a slot always carries its
  // own size. For BackupExt at offset 3228 this puts 32 at 3228 and 3229.
  put16(area, s.offset, uint16_t(s.capacity));
  // The length counts the characters without the NUL. For a byte set it is the only way to find
  // the end, because the set itself may contain zero bytes.
  put16(area, s.offset + 2, uint16_t(length));
  // With a length of 0 the loop does not run and text is never read, which is why
  // defaultConfigArea() may pass nullptr for an empty slot. The text ".bak" of BackupExt goes to
  // 3232 to 3235, after the four header bytes.
  for (int i = 0; i < length; ++i) area[s.offset + 4 + i] = text[i];
  // For a text that fills its slot this is the very last byte of the slot: VarTabs starts at 3136
  // with 32 bytes of text, so the NUL lands at 3136 + 4 + 32 = 3172, and WordSet follows at 3173.
  // This is the fifth byte in capacity + 5.
  area[s.offset + 4 + length] = 0;
}

// Adds the characters first to last, both included, to a set of BYTE_SET_SIZE bytes. Bits are only
// switched on, so several calls build up one set and their order does not matter. The values must
// lie in 0 to 255, or the byte index would leave the set.
constexpr void addToSet(uint8_t* set, int first, int last) {
  // The digits show the arithmetic: '0' to '9' are 48 to 57, so 48 to 55 fill byte 6 to 0xFF, and
  // 56 and 57 set bits 0 and 1 of byte 7, giving 0x03.
  for (int c = first; c <= last; ++c) set[c / 8] = uint8_t(set[c / 8] | (1 << (c % 8)));
}

// The template, the header defaults and every setting's default.
constexpr ConfigArea defaultConfigArea() {
  // The braces zero the whole area, so any byte that none of the steps below writes is 0 rather
  // than indeterminate; reading an indeterminate byte would also make the constant evaluation
  // fail. The steps write in sequence, and where two of them touch the same byte the later one
  // wins.
  ConfigArea area{};
  // Header part: the template, then -1 where entry points and offsets are not yet known.
  for (size_t i = 0; i < layout::TEMPLATE_SIZE; ++i) area[i] = layout::TEMPLATE[i];
  // The entry points are consecutive 32-bit fields, hence the stride of 4: entry 2 starts 8 bytes
  // after the first one. They are written after the template so that their markers are not
  // overwritten by it.
  for (int entry = 0; entry < layout::MAC_ENTRY_POINT_COUNT; ++entry)
    put32(area, int(layout::MAC_ENTRY_POINTS_OFFSET) + 4 * entry, 0xFFFFFFFF);
  // Without this write the field would keep whatever the template or the zeroed area left there,
  // and a 0 could not be told from an address of 0.
  put32(area, int(layout::CONFIG_KEY_ASSIGNMENTS_OFFSET), 0xFFFFFFFF);  // KeyAssignments text address
  put32(area, int(layout::CONFIG_PROMPT_KEYS_OFFSET), 0xFFFFFFFF);      // PromptKeys offset
  // String slots: every slot empty, then the defaults.
  for (int n = 0; n < CONFIG_STRING_SLOT_COUNT; ++n) putString(area, n, nullptr, 0);
  // Runs after every slot has been initialised as empty. putString() writes the capacity once more
  // and replaces the length and the text; slots without a row here, such as PrintHeader, stay at
  // capacity 4 and length 0.
  for (const StringDefault& d : STRING_DEFAULTS) {
    // The characters are converted one by one into a byte buffer because putString() takes
    // uint8_t, and a reinterpret_cast of the char pointer is not allowed in a constant expression.
    // With 256 bytes there is room for the largest slot capacity, 255, and the buffer starts
    // zeroed for each row.
    uint8_t text[256] = {};
    // After the loop below this is the number of characters before the NUL, for example 4 for
    // ".bak"; the NUL itself is added by putString().
    int length = 0;
    while (d.text[length]) text[length] = uint8_t(d.text[length]), ++length;
    // The row carries the slot number, so the order of the rows in STRING_DEFAULTS has no effect
    // on the result.
    putString(area, d.number, text, length);
  }
  // Zeroed first because the next loop fills only the beginning of the buffer.
  uint8_t tabs[BYTE_SET_SIZE] = {};
  // Bounded by the size of the short table, not by BYTE_SET_SIZE, since reading further would go
  // past the end of VAR_TABS_DEFAULT.
  for (size_t i = 0; i < std::size(VAR_TABS_DEFAULT); ++i) tabs[i] = VAR_TABS_DEFAULT[i];
  // Passes the full 32 bytes, not just the listed ones. The stored length must cover the whole
  // set, trailing zero bytes included, since a zero byte here means eight characters that are not
  // in the set and not the end of a text.
  putString(area, VAR_TABS_STRING, tabs, BYTE_SET_SIZE);
  // The default word characters are the ASCII digits, letters and the underscore. The set has to
  // start at zero because addToSet() never clears a bit.
  uint8_t word[BYTE_SET_SIZE] = {};
  // Sets byte 6 to 0xFF and byte 7 to 0x03.
  addToSet(word, '0', '9');
  // 'A' to 'Z' are 65 to 90: bits 1 to 7 of byte 8, all of bytes 9 and 10, and bits 0 to 2 of byte
  // 11.
  addToSet(word, 'A', 'Z');
  // A single character is given as a range of one. '_' is 95, bit 7 of byte 11, which already
  // holds 0x07 from 'X' to 'Z'; the OR in addToSet() turns it into 0x87 instead of losing those
  // letters.
  addToSet(word, '_', '_');
  // 'a' to 'z' are 97 to 122, so byte 12 becomes 0xFE, bytes 13 and 14 become 0xFF and byte 15
  // becomes 0x07. Upper and lower case are separate members, so each needs its own call.
  addToSet(word, 'a', 'z');
  // The slot starts at 3173: the set occupies 3177 to 3208 and the NUL is at 3209, right before
  // PrintHeader at 3210.
  putString(area, WORD_SET_STRING, word, BYTE_SET_SIZE);
  // Integer slots.
  for (int n = 0; n < layout::CONFIG_INT_SLOT_COUNT; ++n) put16(area, slot(n), INT_SLOT_DEFAULTS[n]);
  // By now the template, the header markers, all string slots and all integer slots have been
  // written, so the result is a complete area and not one that a caller still has to fill in.
  return area;
}

// As a constexpr variable the area is computed by the compiler and needs no work at program start,
// so it can be used during the initialisation of other static objects. It also means that an index
// outside an array in the helpers above stops the build. Inside this namespace the call finds the
// constexpr builder, not the function of the same name outside it.
constexpr ConfigArea DEFAULT_CONFIG_AREA = defaultConfigArea();

// Tells an integer slot location from the other meanings of the number. The valid values are 3611,
// 3613 and so on up to 4001. Location 0, the command codes and the string offsets in the table all
// lie below the first of them.
bool isIntegerSlot(int32_t location) {
  return location >= int32_t(layout::CONFIG_INT_SLOT_OFFSET) &&
         location < int32_t(layout::CONFIG_AREA_SIZE) &&
         (location - int32_t(layout::CONFIG_INT_SLOT_OFFSET)) % 2 == 0;
}

}  // namespace

// Hands out the one precomputed area by reference, so the call is cheap and the reference stays
// valid for the whole run. The area is const; code that wants to change settings has to work on
// its own copy.
const ConfigArea& defaultConfigArea() { return DEFAULT_CONFIG_AREA; }

// The number is not checked and must be 0 to 24, the order of STRING_SLOTS. A result of
// stringNumber() can be passed on only after ruling out its -1. The reference points into the
// static table and does not expire.
const ConfigStringSlot& configStringSlot(int number) { return STRING_SLOTS[number]; }

// Built by the compiler from the table itself, so a variable added to or renamed in
// CONFIG_VARIABLE_TABLE is picked up on the next build, with no second list to maintain.
constexpr auto CONFIG_NAME_INDEX = vocabulary::buildNameIndex<1024>(CONFIG_VARIABLE_TABLE);

// A view of the static table, not a copy: it owns nothing, stays valid for the whole run, and its
// rows keep the sorted order of the table.
std::span<const ConfigVariable> configVariables() { return CONFIG_VARIABLE_TABLE; }

// The lookup gets the index and the rows separately, and both must come from the same table, since
// the index was built from exactly these rows. Because this function belongs to the namespace
// vocabulary, findNamedRow is found without a prefix.
int vocabulary::configRowNamed(std::string_view name) {
  return findNamedRow(CONFIG_NAME_INDEX, configVariables(), name);
}

// Turns a row into the number of its integer slot, or -1 when it has none; callers must test for
// -1 before using the result as an index. Going back from a number to a row is not unique:
// HelpTextAttr, HelpTopicAttr, HelpSubTopicAttr and HelpReplaceAttr all share slot 19. The row
// must not be null.
int slotNumber(const ConfigVariable* row) {
  // This variable is a function form, so its location 962 is a command code and the next line
  // would return -1. It nevertheless has a slot number, which the table row has no room for, so it
  // is picked out by name and has to be tested first.
  if (sameName(row->name, "StartupVideoMode")) return STARTUP_VIDEO_MODE_SLOT;
  // Refuses function forms such as ScreenCols, whose 306 is a command code, and all strings. The
  // last test refuses variables without storage, because their location 0 lies below the integer
  // slots. T_BOOL rows pass, since they are stored in the same 16-bit slots as T_INT.
  if ((row->flags & CV_FUNCTION) || row->type == T_STR || !isIntegerSlot(row->location)) return -1;
  // The reverse of slot(). RightMargin has the location 3611 + 276 = 3887, which gives 276 / 2 =
  // 138. The division leaves no remainder because isIntegerSlot() has already refused odd
  // distances.
  return (row->location - layout::CONFIG_INT_SLOT_OFFSET) / 2;
}

// The counterpart of slotNumber() for text: returns the index into STRING_SLOTS, or -1. For
// LoadDir with location 1441 the result is 5. A row never gets a number from both functions, as
// this one accepts only T_STR and slotNumber() has no stored string that it accepts.
int stringNumber(const ConfigVariable* row) {
  // Function forms are left out before the search because their location is a command code and
  // must not be compared with offsets. A string without storage, such as SwapPath, does enter the
  // loop, but its location 0 matches no slot.
  if (row->type == T_STR && !(row->flags & CV_FUNCTION))
    for (int n = 0; n < CONFIG_STRING_SLOT_COUNT; ++n)
      if (STRING_SLOTS[n].offset == row->location) return n;
  // Serves both cases: rows that are not stored strings, and strings whose location is no slot.
  return -1;
}

// Gives the inclusive limits for a variable and returns true, or returns false when no range is
// known. On false, minimum and maximum keep the values the caller had in them, so they must not be
// used without looking at the result.
bool valueRange(const ConfigVariable* row, int32_t& minimum, int32_t& maximum) {
  // Decided by the type alone, before any slot is looked up. So Break in slot 181, beyond the
  // range table, and EliminateSnow, which has no slot, also get 0 to 1. For booleans inside the
  // table, such as Insert in slot 152, the row says the same.
  if (row->type == T_BOOL) {
    minimum = 0;
    maximum = 1;
    return true;
  }
  // May be -1, which needs no test of its own: it is below FIRST_RANGED_SLOT and so leads to false
  // in the next line.
  int n = slotNumber(row);
  // This test must come before the table access, as it guarantees an index of 0 to 50. Integers in
  // slots outside 115 to 165, such as TextAttr in slot 1 or LastKey in slot 176, are reported as
  // having no range, which does not mean that their range is empty.
  if (row->type != T_INT || n < FIRST_RANGED_SLOT || n > LAST_RANGED_SLOT) return false;
  // The table starts at slot 115, so the number has to be shifted: RightMargin in slot 138 uses
  // row 23, which allows 0 to 32000.
  minimum = SLOT_RANGES[n - FIRST_RANGED_SLOT].minimum;
  // The unsigned 16-bit maximum widens to int32_t without changing sign, so 65535 for PrintCopies
  // stays 65535 and does not turn into -1.
  maximum = SLOT_RANGES[n - FIRST_RANGED_SLOT].maximum;
  return true;
}
