// The Windows program's resources, read back from this test program, which links them too.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/event_log_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {
namespace {

// The version functions take a file name rather than a module handle, so the test finds its own
// executable on disk through this path.
std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Looks up one string of the version block in `info`, which the caller has already filled. A
// missing or empty entry gives "", so a comparison with the expected text fails instead of reading
// through a null pointer. The value found points into `info` and is copied out by the conversion.
std::string VersionText(const std::vector<char>& info, const wchar_t* name) {
  // The strings are filed under language and code page in hex: 0409 is US English and 04B0 is
  // 1200, UTF-16. A resource filed under another pair would not be found.
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  return Utf8FromUtf16(static_cast<const wchar_t*>(value));
}

TEST(WindowsResourcesTest, VersionInformationNamesTheProgramAndItsMaker) {
  const std::wstring path = OwnPath();
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  void* fixed = nullptr;
  UINT length = 0;
  // The root block is the fixed, binary part of the version. The pointer leads into `info`, which
  // must outlive it.
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &fixed, &length));
  const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  // MAKELONG takes the low word first: major 1 goes in the high word and minor 5 in the low one,
  // 0x00010005.
  EXPECT_EQ(version->dwFileVersionMS, MAKELONG(5, 1));  // 1.5
  EXPECT_EQ(version->dwFileVersionLS, MAKELONG(0, 0));  // .0.0

  EXPECT_EQ(VersionText(info, L"CompanyName"), "Hollenby");
  EXPECT_EQ(VersionText(info, L"FileDescription"), "Tarnwick");
  EXPECT_EQ(VersionText(info, L"ProductName"), "Tarnwick");
  EXPECT_EQ(VersionText(info, L"FileVersion"), "1.5.0.0");
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), "tarnwick.exe");
  EXPECT_EQ(VersionText(info, L"LegalCopyright"), "Copyright (c) 2026 Hollenby");
}

TEST(WindowsResourcesTest, IconComesInEverySizeWindowsAsksFor) {
  const HMODULE self = ::GetModuleHandleW(nullptr);
  for (int size : {16, 32, 48, 256}) {
    // Loaded without LR_SHARED, so this handle is the test's own to destroy.
    const HANDLE icon = ::LoadImageW(self, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO parts{};
    // GetIconInfo makes new colour and mask bitmaps, which must be deleted apart from the icon.
    ASSERT_TRUE(::GetIconInfo(static_cast<HICON>(icon), &parts)) << size;
    BITMAP bitmap{};
    ::GetObjectW(parts.hbmColor, sizeof bitmap, &bitmap);
    // The exact size, not another one stretched: each size is in the file.
    EXPECT_EQ(bitmap.bmWidth, size);
    ::DeleteObject(parts.hbmColor);
    ::DeleteObject(parts.hbmMask);
    ::DestroyIcon(static_cast<HICON>(icon));
  }
  // The group lists the four images.
  const HRSRC group = ::FindResourceW(self, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  // An icon group starts with three WORDs: reserved, type and the number of images, so index 2 is
  // the count.
  const auto* header = static_cast<const WORD*>(::LockResource(::LoadResource(self, group)));
  EXPECT_EQ(header[2], 4);
}

TEST(WindowsResourcesTest, ManifestAsksForCommonControlsSixDpiAwarenessAndNoElevation) {
  const HMODULE self = ::GetModuleHandleW(nullptr);
  const HRSRC found = ::FindResourceW(self, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  // Resource data carries no terminating NUL, so the length comes from SizeofResource.
  const std::string manifest(static_cast<const char*>(::LockResource(::LoadResource(self, found))),
                             ::SizeofResource(self, found));
  // These are matched as plain text, not parsed as XML: a change of attribute order or spacing in
  // the manifest fails the test too.
  for (const char* wanted : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "<requestedExecutionLevel level=\"asInvoker\"", "PerMonitorV2",
                             "true/pm", "version=\"1.5.0.0\""}) {
    EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
  }
}

// Event Viewer shows an event through the message of its id: that message must be the event's
// text and nothing more, in the language Event Viewer asks for and in any other.
TEST(WindowsResourcesTest, TheEventLogMessageIsTheEventsOwnText) {
  const std::wstring text = L"Z:\\jobs\\velmo.ini: C:\\a\\b.txt could not be copied. (Disk full)";
  for (const DWORD language : {DWORD{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}, DWORD{0}}) {
    // With the ARGUMENT_ARRAY flag the inserts are read from an array of DWORD_PTR, not a va_list,
    // hence the cast in the call.
    const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(text.c_str())};
    wchar_t* formatted = nullptr;
    // With ALLOCATE_BUFFER the function stores the address of a buffer it allocates in
    // `formatted`, which LocalFree releases. The null module means this executable.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                             FORMAT_MESSAGE_ALLOCATE_BUFFER,
                         nullptr, kEventId, language, reinterpret_cast<wchar_t*>(&formatted), 0,
                         reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
    ASSERT_GT(length, 0u) << "no message " << kEventId << " in language " << language << ": error "
                          << ::GetLastError();
    // The whole length is compared, so even a line break after the text in the message would fail.
    EXPECT_EQ(std::wstring(formatted, length), text) << language;
    ::LocalFree(formatted);
  }
}

}  // namespace
}  // namespace tarnwick
