// The Windows form of the file layer, built with MinGW and run under Wine by
// tests/windows/run.sh: saving and streaming to files as a Windows program
// would, in the current directory. GoogleTest is not built for MinGW here,
// so the checks are counted by a macro of this file.
//
// <windows.h> comes first, whole and without NOMINMAX, as a program that
// uses the Win32 API may have it: every header must compile after it.
#include <windows.h>

#include <svg_writer/svg.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

int checks_passed = 0;
int checks_failed = 0;

void check(bool passed, char const* what, char const* case_name, int line) {
    if (passed) {
        ++checks_passed;
        return;
    }
    ++checks_failed;
    std::printf("FAILED line %d%s%s: %s\n", line, *case_name != '\0' ? ", case " : "", case_name, what);
}

// CHECK in a case of a table names the case; CHECK elsewhere passes "".
#define CHECK_IN(case_name, condition) check((condition), #condition, case_name, __LINE__)
#define CHECK(condition) CHECK_IN("", condition)

// ---- Files seen through the wide calls, as Windows names them ----

bool makeFolder(std::wstring const& folder) { return ::CreateDirectoryW(folder.c_str(), nullptr) != 0; }

// The names in a folder, "." and ".." left out.
std::vector<std::wstring> namesIn(std::wstring const& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE const search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring const name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    return names;
}

// The bytes of a file, read as they are; "<missing>" when it cannot be opened.
std::string bytesOf(std::wstring const& path) {
    HANDLE const file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD count = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0)
        bytes.append(buffer, count);
    ::CloseHandle(file);
    return bytes;
}

bool writeBytes(std::wstring const& path, std::string const& bytes) {
    HANDLE const file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool const done =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
        written == bytes.size();
    return ::CloseHandle(file) != 0 && done;
}

// The UTF-8 path for a wide one, as the library takes it.
std::string utf8(std::wstring const& wide) {
    int const size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                          nullptr);
    return text;
}

// ---- The drawing ----

svg::Layout const layout(svg::Dimensions(300, 200), svg::Layout::BottomLeft, 1, svg::Point(0, 0));
// The streaming root declares xlink always; the document is asked to as well.
svg::Frame const frame = svg::Frame().withXlink(true).withTitle("Windows");

// Lines on lines, so that the text is several of the streaming document's
// megabyte pieces long, with text whose line ends must stay LF alone.
template <typename Target>
void draw(Target& target, int lines) {
    svg::Stroke const pen(1, svg::Color(svg::Color::Black));
    for (int i = 0; i < lines; ++i) {
        svg::Polyline line(pen);
        line << svg::Point(i % 300, 0) << svg::Point(0, i % 200) << svg::Point(i % 7, i % 11);
        target << line;
    }
    target << svg::Text(svg::Point(5, 77), "Zeichnung \xc3\xa4\xc3\xb6\xc3\xbc \xe6\x97\xa5\xe6\x9c\xac",
                        svg::Fill(svg::Color::Silver), svg::Font(10, "Verdana"),
                        svg::Stroke(-1, svg::Color(svg::Color::Transparent)));
    target << svg::Rectangle(svg::Point(10, 10), 40, 30, svg::Fill(svg::Color::Red),
                             svg::Stroke(2, svg::Color(svg::Color::Blue)));
}

std::string drawingText(int lines) {
    svg::Document document("unused.svg", layout, frame);
    draw(document, lines);
    return document.toString();
}

bool saveDrawing(std::string const& path, int lines, std::error_code& error) {
    svg::Document document(path, layout, frame);
    draw(document, lines);
    return document.save(error);
}

std::string const old_bytes = "the old drawing\r\n";

// ---- Saving ----

void savesANewFileAndReplacesAnOldOne() {
    std::wstring const folder = L"save";
    CHECK(makeFolder(folder));
    std::string const text = drawingText(50);
    CHECK(text.find('\n') != std::string::npos);
    std::error_code error = std::make_error_code(std::errc::io_error);
    CHECK(saveDrawing("save/drawing.svg", 50, error));
    CHECK(!error);
    std::string const saved = bytesOf(folder + L"\\drawing.svg");
    CHECK(saved == text);
    CHECK(saved.find('\r') == std::string::npos);  // LF stays LF: no text mode
    CHECK(namesIn(folder) == std::vector<std::wstring>{L"drawing.svg"});

    // Over a file that is there, through backslashes as Windows writes paths.
    CHECK(writeBytes(folder + L"\\old.svg", old_bytes));
    CHECK(saveDrawing("save\\old.svg", 3, error));
    CHECK(!error);
    CHECK(bytesOf(folder + L"\\old.svg") == drawingText(3));
    CHECK((namesIn(folder) == std::vector<std::wstring>{L"drawing.svg", L"old.svg"}));

    // Twice over the same file: the second replaces the first.
    CHECK(saveDrawing("save/old.svg", 7, error));
    CHECK(bytesOf(folder + L"\\old.svg") == drawingText(7));
    CHECK(namesIn(folder).size() == 2);
}

void savesUnderANameThatIsNotAscii() {
    std::wstring const folder = L"unicode";
    CHECK(makeFolder(folder));
    std::wstring const name = L"Zeichnung-\u00e4\u00f6\u00fc-\u65e5\u672c-\U0001F600.svg";
    std::error_code error;
    CHECK(saveDrawing(utf8(folder + L"/" + name), 5, error));
    CHECK(!error);
    CHECK(namesIn(folder) == std::vector<std::wstring>{name});
    CHECK(bytesOf(folder + L"\\" + name) == drawingText(5));
}

// A save that must fail: what is set up before, and what the path is.
struct Refusal {
    char const* name;
    std::wstring folder;
    std::function<void(std::wstring const& folder)> setUp;
    std::string path;                // the target, as the library is given it
    std::wstring kept;               // the old file that must keep its bytes, or none
    std::wstring_view leaves = L"";  // what the folder holds after, besides kept
    DWORD expected_error = 0;        // the GetLastError() value, where one is certain
};

void refusesAndKeepsTheOldFile() {
    HANDLE held = INVALID_HANDLE_VALUE;
    std::vector<Refusal> const refusals = {
        {"a directory", L"refuse_directory",
         [](std::wstring const& folder) { makeFolder(folder + L"\\target"); }, "refuse_directory/target", L"",
         L"target", ERROR_ACCESS_DENIED},
        {"a folder that is not there", L"refuse_missing", [](std::wstring const&) {},
         "refuse_missing/missing/drawing.svg", L"", L"", ERROR_PATH_NOT_FOUND},
        {"a read-only file", L"refuse_read_only",
         [](std::wstring const& folder) {
             writeBytes(folder + L"\\drawing.svg", old_bytes);
             ::SetFileAttributesW((folder + L"\\drawing.svg").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "refuse_read_only/drawing.svg", L"drawing.svg", L"", ERROR_ACCESS_DENIED},
        // Open elsewhere without FILE_SHARE_DELETE, so that it cannot be replaced.
        {"a file held open", L"refuse_held",
         [&held](std::wstring const& folder) {
             writeBytes(folder + L"\\drawing.svg", old_bytes);
             held = ::CreateFileW((folder + L"\\drawing.svg").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         "refuse_held/drawing.svg", L"drawing.svg", L"", ERROR_SHARING_VIOLATION},
        {"a name that is not UTF-8", L"refuse_utf8", [](std::wstring const&) {},
         "refuse_utf8/bad\xff\xfe.svg", L"", L"", ERROR_NO_UNICODE_TRANSLATION},
        {"a path that ends in a separator", L"refuse_separator", [](std::wstring const&) {},
         "refuse_separator\\", L"", L"", ERROR_INVALID_NAME},
    };
    for (Refusal const& refusal : refusals) {
        CHECK_IN(refusal.name, makeFolder(refusal.folder));
        refusal.setUp(refusal.folder);
        std::error_code error;
        CHECK_IN(refusal.name, !saveDrawing(refusal.path, 4, error));
        CHECK_IN(refusal.name, static_cast<bool>(error));
        CHECK_IN(refusal.name, error.category() == std::system_category());
        if (refusal.expected_error != 0)
            CHECK_IN(refusal.name, error.value() == static_cast<int>(refusal.expected_error));
        if (!refusal.kept.empty())
            CHECK_IN(refusal.name, bytesOf(refusal.folder + L"\\" + refusal.kept) == old_bytes);
        std::vector<std::wstring> left;
        if (!refusal.kept.empty()) left.push_back(refusal.kept);
        if (!refusal.leaves.empty()) left.emplace_back(refusal.leaves);
        CHECK_IN(refusal.name, namesIn(refusal.folder) == left);  // no new file left beside it
    }
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    // Let go of, the held file is replaced as any other.
    std::error_code error;
    CHECK(saveDrawing("refuse_held/drawing.svg", 4, error));
    CHECK(bytesOf(L"refuse_held\\drawing.svg") == drawingText(4));
}

// ---- Streaming ----

void streamsToAFileOnlyAtFinish() {
    std::wstring const folder = L"stream";
    CHECK(makeFolder(folder));
    int const lines = 30000;  // a few megabytes: pieces over several writes
    std::string const text = drawingText(lines);
    CHECK(text.size() > (std::size_t{2} << 20));
    CHECK(writeBytes(folder + L"\\drawing.svg", old_bytes));
    {
        svg::StreamingDocument document("stream/drawing.svg", layout, frame);
        draw(document, lines);
        CHECK(document.good());
        CHECK(bytesOf(folder + L"\\drawing.svg") == old_bytes);  // untouched until finish
        CHECK(document.finish());
        CHECK(!document.error());
    }
    std::string const streamed = bytesOf(folder + L"\\drawing.svg");
    CHECK(streamed == text);
    CHECK(streamed.find('\r') == std::string::npos);
    CHECK(namesIn(folder) == std::vector<std::wstring>{L"drawing.svg"});

    // Destroyed without finish: the old file stays, with nothing beside it.
    CHECK(writeBytes(folder + L"\\drawing.svg", old_bytes));
    {
        svg::StreamingDocument document("stream/drawing.svg", layout, frame);
        draw(document, 100);
        CHECK(document.good());
    }
    CHECK(bytesOf(folder + L"\\drawing.svg") == old_bytes);
    CHECK(namesIn(folder) == std::vector<std::wstring>{L"drawing.svg"});

    // Removed while the drawing streams: finish puts the drawing where it was.
    {
        svg::StreamingDocument document("stream/drawing.svg", layout, frame);
        draw(document, 100);
        CHECK(::DeleteFileW((folder + L"\\drawing.svg").c_str()) != 0);
        CHECK(document.finish());
    }
    CHECK(bytesOf(folder + L"\\drawing.svg") == drawingText(100));
    CHECK(namesIn(folder) == std::vector<std::wstring>{L"drawing.svg"});

    // A target that can be no file fails the document, in the system's category.
    CHECK(makeFolder(folder + L"\\directory"));
    svg::StreamingDocument refused("stream/directory", layout, frame);
    draw(refused, 2);
    CHECK(!refused.good());
    CHECK(!refused.finish());
    CHECK(refused.error().category() == std::system_category());
    CHECK(refused.error().value() == ERROR_ACCESS_DENIED);
}

void streamsThroughAFunction() {
    std::string written;
    svg::StreamingDocument document(
        [&written](std::string_view piece) {
            written.append(piece);
            return true;
        },
        layout, frame);
    draw(document, 30000);
    CHECK(document.finish());
    CHECK(written == drawingText(30000));

    // A function that fails: its errno, which is no Win32 error, is generic.
    svg::StreamingDocument failing([](std::string_view) { return false; }, layout, frame);
    draw(failing, 30000);
    CHECK(!failing.finish());
    CHECK(failing.error() == std::errc::io_error);
    CHECK(failing.error().category() == std::generic_category());
}

}  // namespace

int main() {
    savesANewFileAndReplacesAnOldOne();
    savesUnderANameThatIsNotAscii();
    refusesAndKeepsTheOldFile();
    streamsToAFileOnlyAtFinish();
    streamsThroughAFunction();
    std::printf("windows_test: %d checks, %d failures\n", checks_passed + checks_failed, checks_failed);
    return checks_failed == 0 && checks_passed > 0 ? 0 : 1;
}
