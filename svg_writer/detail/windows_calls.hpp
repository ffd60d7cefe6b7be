// The Win32 calls that the Windows form of the file layer makes, declared here
// as <windows.h> declares them, with the few constants they take. Including
// <windows.h> instead would hand every program that uses the library all of
// it: its min and max macros, which break std::min and std::max, and the GDI's
// Polyline, Polygon, Rectangle and Ellipse, which clash with the library's own
// under `using namespace svg`. A program that includes <windows.h> too, before
// or after, declares the same functions again, which C++ allows. Elsewhere
// this header is empty, so that every header compiles on its own.
#pragma once

#include "system_form.hpp"

#if SVG_WRITER_WINDOWS

#include <cstdint>

// The structures the calls take pointers to, named as <windows.h> names them;
// the library passes none.
struct _SECURITY_ATTRIBUTES;
struct _OVERLAPPED;

namespace svg::detail::win32 {

using Bool = int;
using Dword = unsigned long;
using Handle = void*;

extern "C" {
__declspec(dllimport) Dword __stdcall GetLastError();
__declspec(dllimport) Dword __stdcall GetCurrentProcessId();
__declspec(dllimport) Bool __stdcall CloseHandle(Handle file);
__declspec(dllimport) int __stdcall MultiByteToWideChar(unsigned int code_page, Dword flags, char const* text,
                                                        int size, wchar_t* wide, int wide_size);
__declspec(dllimport) Dword __stdcall GetFileAttributesW(wchar_t const* path);
__declspec(dllimport) Handle
    __stdcall CreateFileW(wchar_t const* path, Dword access, Dword sharing, ::_SECURITY_ATTRIBUTES* security,
                          Dword disposition, Dword flags, Handle template_file);
__declspec(dllimport) Dword
    __stdcall GetFinalPathNameByHandleW(Handle file, wchar_t* path, Dword size, Dword flags);
__declspec(dllimport) Bool __stdcall WriteFile(Handle file, void const* bytes, Dword size, Dword* written,
                                               ::_OVERLAPPED* overlapped);
__declspec(dllimport) Bool __stdcall FlushFileBuffers(Handle file);
__declspec(dllimport) Bool
    __stdcall ReplaceFileW(wchar_t const* replaced, wchar_t const* replacement, wchar_t const* backup,
                           Dword flags, void* exclude, void* reserved);
__declspec(dllimport) Bool __stdcall MoveFileExW(wchar_t const* from, wchar_t const* to, Dword flags);
__declspec(dllimport) Bool __stdcall DeleteFileW(wchar_t const* path);
}

/// What CreateFileW returns when it fails.
inline Handle invalidHandle() { return reinterpret_cast<Handle>(~std::uintptr_t{0}); }

constexpr Dword generic_write = 0x40000000, delete_access = 0x00010000;
constexpr Dword share_read = 0x1, share_write = 0x2, share_delete = 0x4;
constexpr Dword create_new = 1, open_existing = 3;
constexpr Dword attribute_read_only = 0x1, attribute_directory = 0x10, attribute_normal = 0x80,
                attribute_reparse_point = 0x400;
constexpr Dword invalid_attributes = 0xFFFFFFFF;
constexpr Dword backup_semantics = 0x02000000;
constexpr Dword name_normalized_with_drive = 0;  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS
constexpr Dword replace_ignoring_merge_errors = 0x2;
constexpr Dword move_replacing_existing = 0x1, move_write_through = 0x8;
constexpr unsigned int utf8 = 65001;
constexpr Dword refuse_invalid_characters = 0x8;

// The GetLastError() values that the file layer tells apart or gives itself.
constexpr int file_not_found = 2, access_denied = 5, write_fault = 29, general_failure = 31,
              sharing_violation = 32, file_exists = 80, invalid_name = 123, name_too_long = 206,
              already_exists = 183;

}  // namespace svg::detail::win32

#endif  // SVG_WRITER_WINDOWS
