// The tool under whatever code page the system has: its own words read back whole in Unicode and
// drawn as glyphs, starts from folders whose names the code page lacks, the fatal box, and the
// values of the code page that it samples and shows as key codes. tools/test runs these (label
// code-page) in sessions at code pages 1252, 950, 932 and 65001 besides 936.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/library/skin_format.h"
#include "tests/desktop.h"
#include "tests/e2e/boxes.h"
#include "tests/e2e/fixture_program.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout_looks.h"
#include "tests/fixtures/fixture.h"

namespace {

using namespace e2e;
using namespace main_controls;
using layout_looks::kContactLooks;
using layout_looks::kMainLooks;

std::string Narrow(const std::wstring& text) { return WideToAnsi(text); }
std::wstring Widen(const std::string& text) { return AnsiToWide(text); }

void SetTextW(HWND window, const std::wstring& text) {
  SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000, nullptr);
}

// The pixels of a rectangle of the screen once they have stopped changing (3 s at most).
std::vector<COLORREF> SettledPixels(const RECT& area) {
  const auto copy = [&] {
    const desktop::ScreenCopy shot(area);
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) pixels.push_back(shot.Pixel(x, y));
    return pixels;
  };
  std::vector<COLORREF> previous = copy(), current;
  WaitUntil([&] {
    Sleep(100);
    current = copy();
    if (current == previous) return true;
    previous = current;
    return false;
  }, 3000);
  return current;
}

// The text with each character beyond ASCII replaced by one that no font has (U+E000, the first
// of GBK's user-defined area), or left out.
std::wstring WithoutGlyphs(const std::wstring& text, bool leftOut) {
  std::wstring replaced;
  for (wchar_t c : text)
    if (c < 0x80) replaced += c;
    else if (!leftOut) replaced += L'\xE000';
  return replaced;
}

bool BeyondAscii(const std::wstring& text) {
  for (wchar_t c : text)
    if (c >= 0x80) return true;
  return false;
}

// A text of the tool's own, drawn as glyphs and not as the boxes a font draws for a character it
// lacks: what `area` shows with the text differs from what it shows with those characters
// replaced by one that no font has, and from what it shows without them. The text is given back
// afterwards.
void ExpectDrawnAsGlyphs(const std::string& what, HWND window, const RECT& area, const std::wstring& text) {
  SCOPED_TRACE(what + " \"" + Narrow(text) + "\"");
  const auto drawnWith = [&](const std::wstring& shown) {
    SetTextW(window, shown);
    return SettledPixels(area);
  };
  const std::vector<COLORREF> drawn = drawnWith(text);
  EXPECT_TRUE(drawn != drawnWith(WithoutGlyphs(text, false))) << "drawn as the boxes of characters no font has";
  EXPECT_TRUE(drawn != drawnWith(WithoutGlyphs(text, true))) << "its characters beyond ASCII are not drawn";
  SetTextW(window, text);
}

// The band of a window's title bar, above its client area.
RECT CaptionBand(HWND window) {
  const RECT outer = WindowRect(window), client = ClientRectOnScreen(window);
  return {outer.left, outer.top, outer.right, client.top};
}

// The main window's controls that show the tool's own words, with their texts, in list order.
std::vector<std::pair<HWND, const layout_looks::Look*>> OwnWordControls(HWND main) {
  std::vector<std::pair<HWND, const layout_looks::Look*>> controls;
  const std::vector<HWND> children = Children(main);
  for (size_t i = 0; i < children.size() && i < kMainLooks.size(); ++i)
    if (kMainLooks[i].kind == ControlKind::Label || kMainLooks[i].kind == ControlKind::Button)
      controls.emplace_back(children[i], &kMainLooks[i]);
  return controls;
}

// Read whole, and from windows that stay Unicode whatever subclasses them (the skin, the hotkey
// hook): an ANSI window hands its text to every reader through the code page, which at 936 has
// these characters, and elsewhere not.
TEST(OwnWords, ReadBackWholeInUnicode) {
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  EXPECT_EQ(WindowTextW(tool.main), L"Vantrel助手 ");
  EXPECT_TRUE(IsWindowUnicode(tool.main));
  ASSERT_EQ(Children(tool.main).size(), kMainLooks.size());
  for (const auto& [control, look] : OwnWordControls(tool.main)) {
    EXPECT_EQ(WindowTextW(control), look->text) << look->name;
    EXPECT_TRUE(IsWindowUnicode(control)) << look->name;
  }

  ASSERT_TRUE(BringToFront(tool.main));
  ClickWindow(MainControl(tool.main, kContactButton));
  HWND contact = WaitForProcessWindow(tool.process.id(), L"", kFrameClass);
  ASSERT_TRUE(contact);
  ASSERT_EQ(Children(contact).size(), kContactLooks.size());
  EXPECT_EQ(WindowTextW(Children(contact).front()), kContactLooks.front().text);
  EXPECT_TRUE(IsWindowUnicode(contact));
  EXPECT_TRUE(IsWindowUnicode(Children(contact).front()));
}

TEST(OwnWords, DrawnAsGlyphsNotAsBoxes) {
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  ASSERT_TRUE(BringToFront(tool.main));
  // The cursor rests on a box, away from the caption's buttons and the contact button, whose
  // looks follow it.
  const RECT box = WindowRect(MainControl(tool.main, kHandleBox));
  MoveCursor((box.left + box.right) / 2, (box.top + box.bottom) / 2);

  ExpectDrawnAsGlyphs("the title", tool.main, CaptionBand(tool.main), L"Vantrel助手 ");
  for (const auto& [control, look] : OwnWordControls(tool.main))
    if (BeyondAscii(look->text)) ExpectDrawnAsGlyphs(look->name, control, WindowRect(control), look->text);

  ClickWindow(MainControl(tool.main, kContactButton));
  HWND contact = WaitForProcessWindow(tool.process.id(), L"", kFrameClass);
  ASSERT_TRUE(contact);
  ASSERT_TRUE(BringToFront(contact));
  HWND label = Children(contact).front();
  ExpectDrawnAsGlyphs("the contact text", label, WindowRect(label), kContactLooks.front().text);
}

// The box is the platform's: its text is drawn in the platform's message font, and its caption
// in the caption font (which the sessions under Wine link to the installed Chinese font, as
// Windows links its own fonts to the Chinese fonts it installs).
TEST(FatalBox, ShowsItsTextWholeAndEndsWithMinusOne) {
  // A directory where the library belongs makes both its write and its load fail.
  Tool tool = StartTool([](const std::string& dir) { CreateDirectoryA((dir + "\\SkinH_EL.dll").c_str(), nullptr); },
                        false);
  HWND box = WaitForProcessWindow(tool.process.id(), L"错误", "#32770");
  ASSERT_TRUE(box);
  HWND text = nullptr;
  for (HWND child : Children(box))
    if (ClassName(child) == "Static" && !WindowTextW(child).empty()) text = child;
  ASSERT_TRUE(text);
  const std::wstring message =
      L"运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachEx”\r\n";
  EXPECT_EQ(WindowTextW(text), message);
  ASSERT_TRUE(BringToFront(box));
  ExpectDrawnAsGlyphs("the box's text", text, WindowRect(text), message);
  ExpectDrawnAsGlyphs("the box's title", box, CaptionBand(box), L"错误");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(tool.process.WaitForExit(), static_cast<DWORD>(-1));
}

// A new folder inside `parent` (a full path) named `name`, made `levels` deep; its path, or empty.
// Made through the "\\?\" form, which Windows takes past the 248 characters it allows a folder
// otherwise.
std::wstring MakeFolders(const std::wstring& parent, const std::wstring& name, int levels = 1) {
  std::wstring path = parent;
  for (int i = 0; i < levels && !path.empty(); ++i) {
    path += L"\\" + name;
    if (!CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) path.clear();
  }
  return path;
}

std::string ReadFileW(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

// Whether the process has loaded the library of that path.
bool HasLoaded(DWORD process, const std::wstring& library) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Module32FirstW(snapshot, &entry); more && !found; more = Module32NextW(snapshot, &entry))
    found = lstrcmpiW(entry.szExePath, library.c_str()) == 0;
  CloseHandle(snapshot);
  return found;
}

// A start from a run folder and with a temporary folder made by `folders` inside a scratch
// folder. The library is written beside the program and loaded from there, and the skin file is
// written into the temporary folder; the window wears the skin where the library's ANSI entry
// can be given a path that reaches the file, and the platform's look otherwise, never the fatal
// box.
struct StartCase {
  const char* name;
  std::function<std::wstring(const std::wstring& scratch)> run, temp;
  bool skinned;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartFrom : public ::testing::TestWithParam<StartCase> {};

// Korean syllables and an emoji: no ANSI code page has both, but UTF-8.
const std::wstring kOutsideTheCodePage = L"한국어\U0001F600";
// Thirty Chinese characters: one level is 30 characters, and 60 bytes under code pages 936 and 950.
const std::wstring kChineseLevel(30, L'汉');

TEST_P(StartFrom, FoldersNamedOutsideTheCodePage) {
  const StartCase& c = GetParam();
  const std::wstring scratch = Widen(ScratchDirectory());
  const std::wstring run = c.run(scratch), temp = c.temp(scratch);
  ASSERT_FALSE(run.empty());
  ASSERT_FALSE(temp.empty());
  const std::wstring exe = run + L"\\vantrel.exe";
  ASSERT_TRUE(CopyFileW(Widen(BuildDirectory() + "\\vantrel.exe").c_str(), exe.c_str(), FALSE));

  Tool tool;
  tool.directory = Narrow(run);
  tool.process = Process::StartW(exe, run, {L"TMP=" + temp, L"TEMP=" + temp});
  ASSERT_TRUE(tool.process.started());
  tool.main = WaitForProcessWindow(tool.process.id(), L"Vantrel助手 ", kFrameClass);
  ASSERT_TRUE(tool.main) << "no main window; the fatal box reads \"" << Narrow(AnswerFatalErrorBox(tool)) << "\"";

  const std::wstring library = run + L"\\SkinH_EL.dll";
  EXPECT_EQ(ReadFileW(library).size(), 88576u);
  EXPECT_NE(GetFileAttributesW(library.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_TRUE(HasLoaded(tool.process.id(), library));

  // The client area shows the skin's face colour, or the platform's.
  const std::string skin = ReadFileW(temp + L"\\skn.she");
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (c.skinned) {
    ASSERT_EQ(skin.size(), 18765u);
    SkinView view{};
    ASSERT_EQ(SkinParse(reinterpret_cast<const uint8_t*>(skin.data()), static_cast<uint32_t>(skin.size()), &view), kSkinOk);
    face = view.palette[kSkinFace];
    ASSERT_NE(face, GetSysColor(COLOR_BTNFACE));
  }
  ASSERT_TRUE(BringToFront(tool.main));
  const RECT client = ClientRectOnScreen(tool.main);
  EXPECT_TRUE(WaitUntil([&] { return desktop::ScreenPixel(client.left + AtThisDpi(150), client.top + AtThisDpi(52)) == face; }, 5000))
      << (c.skinned ? "not skinned" : "skinned");
  PostMessageW(tool.main, WM_CLOSE, 0, 0);
  EXPECT_EQ(tool.process.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StartFrom,
    ::testing::Values(
        StartCase{"OutsideTheCodePage", [](const std::wstring& s) { return MakeFolders(s, L"运行" + kOutsideTheCodePage); },
                  [](const std::wstring& s) { return MakeFolders(s, L"临时" + kOutsideTheCodePage); }, true},
        // The run folder's and the temporary folder's paths are over 200 characters, well over
        // MAX_PATH bytes in their ANSI form under 936 and 950, and within MAX_PATH characters.
        StartCase{"AnsiFormPastMaxPath", [](const std::wstring& s) { return MakeFolders(s, kChineseLevel, 5); },
                  [](const std::wstring& s) { return MakeFolders(MakeFolders(s, L"临时"), kChineseLevel, 5); }, true},
        // A temporary folder of many one-character levels: its path is shorter than MAX_PATH
        // characters, the skin file's is not (251 and more, and 9 for "\\skn.she" after the
        // separator the platform adds), and the short (8.3) name of every level is longer than
        // its one character, so no path the library's ANSI entry could be given reaches the file.
        StartCase{"NoAnsiPathReachesTheSkinFile", [](const std::wstring& s) { return MakeFolders(s, L"run"); },
                  [](const std::wstring& s) {
                    std::wstring temp = MakeFolders(s, L"临时");
                    while (!temp.empty() && temp.size() < 251) temp = MakeFolders(temp, L"한");
                    return temp;
                  },
                  false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The title box shows a window's title as the code page's bytes: a title of the code page reads
// back as the same characters, and a character the code page lacks shows as it does to every
// program that reads through the code page (the platform's default character, "?").
TEST(Sampling, TitlesInAndBeyondTheSystemCodePage) {
  Fixture fixture = StartFixture();
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  struct Titled {
    const char* window;
    const char* className;
    const wchar_t* title;
    RECT rect;
  };
  const Titled windows[] = {
      {"native-title", fixture::kBoxClass, fixture::NativeTitle(), fixture::kNativeTitleRect},
      {"wide-title", fixture::kWideClass, fixture::kWideTitle, fixture::kWideTitleRect},
  };
  PressKey(VK_F1);
  for (const Titled& w : windows) {
    SCOPED_TRACE(w.window);
    ASSERT_TRUE(fixture[w.window]);
    const POINT at{(w.rect.left + w.rect.right) / 2, (w.rect.top + w.rect.bottom) / 2};
    MoveCursor(at.x, at.y);
    const std::string shown = Narrow(w.title);
    EXPECT_TRUE(BoxesBecome(tool.main, Expected(fixture[w.window], w.className, shown, at, fixture.exe)));
    EXPECT_EQ(WindowTextW(MainControl(tool.main, kTitleBox)), Widen(shown));
  }
  PressKey(VK_F2);
}

// The key-code viewer shows the first byte of the box, signed, in the system's code page: an
// ASCII letter typed, then a character of the code page beyond ASCII, typed where it is one
// byte (and so fits the one-byte box) and set directly where it is two.
TEST(KeyCode, ShowsTheSignedFirstByteInTheSystemCodePage) {
  struct Sample {
    UINT codePage;
    wchar_t character;
    bool typed;
    const char* code;
  };
  static constexpr Sample kSamples[] = {
      {1252, L'é', true, "-23"},    // E9
      {932, L'ｱ', true, "-79"},     // B1: a half-width katakana is one byte
      {936, L'中', false, "-42"},   // D6 D0
      {950, L'中', false, "-92"},   // A4 A4
      {65001, L'é', false, "-61"},  // C3 A9
  };
  const Sample* sample = nullptr;
  for (const Sample& s : kSamples)
    if (s.codePage == GetACP()) sample = &s;
  if (!sample) GTEST_SKIP() << "no sample character for code page " << GetACP();

  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  ASSERT_TRUE(BringToFront(tool.main));
  ASSERT_TRUE(FocusReaches(tool.main, kKeyCodeBox));
  HWND box = MainControl(tool.main, kKeyCodeBox), label = MainControl(tool.main, kKeyCodeLabel);
  const auto labelReads = [&](const std::string& text) { return WaitUntil([&] { return WindowText(label) == text; }); };
  TypeText("a");
  ASSERT_TRUE(labelReads("97"));
  PressKey(VK_BACK);
  ASSERT_TRUE(labelReads("0"));
  if (sample->typed) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = sample->character;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
  } else {
    SetTextW(box, std::wstring(1, sample->character));
  }
  EXPECT_TRUE(labelReads(sample->code));
  EXPECT_EQ(WindowTextW(box), std::wstring(1, sample->character));
}

}  // namespace
