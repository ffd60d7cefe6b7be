// Where save writes: new and old plain files, links, devices and FIFOs, and
// the paths it refuses. Faults while writing are in save_fault_test.cpp.
#include "support/privileges.hpp"
#include "support/sample_document.hpp"
#include "support/temp_dir.hpp"

#include <svg_writer/polyline.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <ios>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::entriesOf;
using test_support::readFile;
using test_support::sampleDocument;
using test_support::skipWithoutRoot;
using test_support::statusOf;
using test_support::TempDir;
using Names = std::vector<std::string>;


// Everything the other end of a pipe or FIFO sends until it closes.
std::string readAll(int descriptor) {
    // The loop ends when read returns 0, which a pipe gives once no writer has it open, and also
    // at -1, so a failed read looks like the end of the data. A caller that holds a write end
    // itself must close it first, or the last read waits for ever.
    std::string received;
    char buffer[4096];
    ssize_t length;
    while ((length = read(descriptor, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(length));
    return received;
}

// The overload that takes an error code gives an empty path instead of throwing, so a name that is
// no longer a link fails the comparison in the test and the other cases still run.
std::string linkText(std::string const& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

TEST(Save, WritesTheWholeTextAsANewFileOrOverAnOldOne) {
    struct Case {
        char const* why;
        bool old_file;
        std::size_t old_size, label_length;
    } const cases[] = {
        {"a new file", false, 0, 10},
        {"over a larger file", true, 5000, 10},
        {"over a smaller file", true, 3, 10},
        {"a text of several megabytes", true, 100, 5'000'000},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        // The old text is all x, so a save that wrote over a longer file without cutting it short
        // would leave a tail of x that the comparison with toString finds.
        if (c.old_file) test_support::writeFile(path, std::string(c.old_size, 'x'));
        svg::Document document = sampleDocument(path, c.label_length);
        ASSERT_TRUE(document.save()) << c.why;
        EXPECT_EQ(readFile(path), document.toString()) << c.why;
        svg::Polyline line(svg::Stroke(1, svg::Color(svg::Color::Black)));
        document << (line << svg::Point(1, 2));  // shapes may still be added after a save
        // The first of these two saves writes over a file that save itself made, with one shape
        // more than before. The second has nothing new to write and must give the same text again,
        // so saving may not use up or alter the document.
        ASSERT_TRUE(document.save()) << c.why;
        ASSERT_TRUE(document.save()) << c.why;
        EXPECT_EQ(readFile(path), document.toString()) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), Names{"drawing.svg"}) << c.why << ": nothing stray is left";
    }
}

TEST(Save, ThatCannotWriteReturnsFalseAndChangesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken.svg");
    test_support::writeFile(dir.path() / "plain.svg", "old");
    std::filesystem::create_symlink("taken.svg", dir.path() / "to_directory.svg");
    std::filesystem::create_symlink("to_directory.svg/", dir.path() / "to_slash.svg");
    std::filesystem::create_symlink("loop.svg", dir.path() / "loop.svg");
    // Taken after the whole setup, so the comparison below sees only what the saves did. The cases
    // share this one directory, and a change made by any of them shows there.
    Names const before = entriesOf(dir.path());
    struct Case {
        std::string path;
        char const* why;
    } const cases[] = {
        {dir / "missing/drawing.svg", "a directory that does not exist"},
        {"", "an empty name"},
        {dir / "taken.svg", "a directory in place of the file"},
        {dir / "drawing.svg/", "a name that ends in a slash"},
        {dir / ".", "the directory itself"},
        {dir / "missing/..", "a name of two dots"},
        {dir / "plain.svg/drawing.svg", "a file used as a directory"},
        {dir / "to_directory.svg", "a link to a directory"},
        {dir / "to_slash.svg", "a link whose text ends in a slash"},
        {dir / "loop.svg", "a link that leads to itself"},
    };
    // An expectation rather than an assertion, so one path wrongly accepted does not keep the rest
    // from being tried. The path missing/.. would shorten to the directory itself if treated as
    // text, but the kernel looks up missing first and fails.
    for (auto const& c : cases) EXPECT_FALSE(sampleDocument(c.path, 10).save()) << c.why;
    EXPECT_EQ(entriesOf(dir.path()), before);
    // The listing compares names only, so the two checks from here on cover what it cannot show: a
    // file put inside the directory, and new text in the plain file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "taken.svg"));
    EXPECT_EQ(readFile(dir.path() / "plain.svg"), "old");
}

TEST(Save, NewFileGetsTheUsualModeUnderTheUmask) {
    // The expected mode is 0666 without the bits of the umask: 022 leaves 0644, and 0277 leaves
    // 0400. In that last case the new file may not be opened for writing again by an ordinary
    // owner, so the text has to go through the descriptor that created it.
    struct Case {
        mode_t umask, mode;
    } const cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {0277, 0400}};
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        // The umask belongs to the whole process. It is set after TempDir has made its directory,
        // which 0277 would otherwise leave without write permission, and put back before the
        // assertion, since a failed assertion leaves the function at once.
        mode_t const previous = umask(c.umask);
        bool const saved = sampleDocument(path, 10).save();
        umask(previous);
        ASSERT_TRUE(saved) << std::oct << c.umask;
        EXPECT_EQ(statusOf(path).st_mode & 07777, c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST(Save, ReplacedFileKeepsItsModeOwnerAndGroup) {
    // The effective IDs are those a process creates files with, so the cases that use them ask
    // chown for no change of owner and can run without root.
    uid_t const me = geteuid();
    gid_t const my_group = getegid();
    struct Case {
        char const* why;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool needs_root;
    } const cases[] = {
        {"private", 0600, me, my_group, false},
        {"shared with the group", 0640, me, my_group, false},
        {"executable", 0755, me, my_group, false},
        {"read-only, which root may still write", 0444, me, my_group, true},
        {"another owner and group", 0604, 1234, 5678, true},
        {"another group only", 0660, me, 5678, true},
        {"set-user-ID, which a change of owner clears", 04755, 1234, 5678, true},
        {"set-group-ID and sticky", 03750, me, 5678, true},
    };
    for (auto const& c : cases) {
        // Passes over this case alone; the cases that need no root still run.
        if (skipWithoutRoot(c.needs_root, c.why)) continue;
        TempDir dir;
        std::string const path = dir / "drawing.svg";
        test_support::writeFile(path, "old");
        ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0) << c.why;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0) << c.why;  // after chown, which clears set-ID bits
        // The inode number tells the two ways of saving apart. A file made while the old one still
        // exists cannot have the same number, whereas writing in place keeps it.
        ino_t const old_inode = statusOf(path).st_ino;
        svg::Document const document = sampleDocument(path, 10);
        ASSERT_TRUE(document.save()) << c.why;
        struct stat const status = statusOf(path);
        // The mask drops the file type and keeps the set-ID and sticky bits along with the
        // permissions, so 04755 has to come back whole and not as 0755.
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.why;
        EXPECT_EQ(status.st_uid, c.owner) << c.why;
        EXPECT_EQ(status.st_gid, c.group) << c.why;
        EXPECT_NE(status.st_ino, old_inode)
            << c.why << ": carried over to a new file, not kept by writing in place";
        EXPECT_EQ(readFile(path), document.toString()) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), Names{"drawing.svg"}) << c.why;
    }
}

TEST(Save, ThroughASymbolicLinkReplacesTheFileItLeadsToAndKeepsTheLink) {
    // A text without characters makes the loops below use the absolute path of the target, which
    // is not known until the case has its temporary directory.
    struct Link {
        char const* name;
        char const* text;  // relative texts are read from the link's directory
    };
    // The saved name is always a link, and the text has to arrive in real/target.svg. For
    // links/drawing.svg the text ../real/target.svg is right only when read from links; read from
    // the working directory or from the top directory it would lead elsewhere.
    struct Case {
        char const* why;
        std::vector<Link> links;
        char const* saved_name;
        bool target_exists;
    } const cases[] = {
        {"a relative link", {{"drawing.svg", "real/target.svg"}}, "drawing.svg", true},
        {"an absolute link", {{"drawing.svg", ""}}, "drawing.svg", true},
        {"two links in a row",
         {{"drawing.svg", "hop.svg"}, {"hop.svg", "real/target.svg"}},
         "drawing.svg",
         true},
        {"a link elsewhere", {{"links/drawing.svg", "../real/target.svg"}}, "links/drawing.svg", true},
        {"a dangling link", {{"drawing.svg", "real/target.svg"}}, "drawing.svg", false},
    };
    for (auto const& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.path() / "real");
        std::filesystem::create_directory(dir.path() / "links");
        std::string const target = dir / "real/target.svg";
        if (c.target_exists) test_support::writeFile(target, "old");
        // Taken in every case but compared only when the target was there beforehand, since a
        // dangling link has no old file to tell the new one from.
        ino_t const old_inode = statusOf(target).st_ino;
        for (Link const& link : c.links)
            std::filesystem::create_symlink(*link.text ? std::string(link.text) : target, dir / link.name);
        // The listing of the top directory must not change, even for the dangling link, whose new
        // file belongs in real. That directory is therefore listed separately below.
        Names const before = entriesOf(dir.path());
        svg::Document const document = sampleDocument(dir / c.saved_name, 10);
        ASSERT_TRUE(document.save()) << c.why;
        EXPECT_EQ(readFile(target), document.toString()) << c.why;
        if (c.target_exists) {
            EXPECT_NE(statusOf(target).st_ino, old_inode) << c.why << ": replaced, not written in place";
        }
        // Every link of the case is read again, so a save that replaced the first link, or one in
        // the middle, with a plain file is found even though the target has the right text.
        for (Link const& link : c.links)
            EXPECT_EQ(linkText(dir / link.name), *link.text ? std::string(link.text) : target) << c.why;
        EXPECT_EQ(entriesOf(dir.path() / "real"), Names{"target.svg"}) << c.why;
        EXPECT_EQ(entriesOf(dir.path()), before) << c.why;
    }
}

// Renaming a new file onto drawing.svg would give that name another inode and leave other.svg with
// the old text. Only writing into the shared inode updates both, which is why this case expects
// the inode to stay while the plain files above expect it to change.
TEST(Save, FileWithSeveralNamesIsWrittenInPlaceForAllOfThem) {
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    // Longer than the new text, so writing in place must also cut off the rest of the old content.
    test_support::writeFile(path, std::string(5000, 'x'));
    std::filesystem::create_hard_link(path, dir / "other.svg");
    ino_t const inode = statusOf(path).st_ino;
    svg::Document const document = sampleDocument(path, 10);
    ASSERT_TRUE(document.save());
    EXPECT_EQ(readFile(path), document.toString());
    EXPECT_EQ(readFile(dir / "other.svg"), document.toString());
    EXPECT_EQ(statusOf(path).st_ino, inode);
    EXPECT_EQ(statusOf(path).st_nlink, 2u);
    EXPECT_EQ(entriesOf(dir.path()), (Names{"drawing.svg", "other.svg"}));
}

// Nodes of the test's own with the numbers of /dev/null and /dev/full, so that
// a fault renaming over them cannot harm the machine's.
TEST(Save, DeviceIsWrittenInPlaceAndStaysADevice) {
    struct Case {
        char const* name;
        unsigned minor;
        bool saved;
    } const cases[] = {
        {"null", 3, true},   // whose fsync answers EINVAL, which is no failure
        {"full", 7, false},  // where every write fails with ENOSPC
    };
    // The checks after the save run for both results: a save that fails on the full device must
    // leave the node as it was, just like one that succeeds.
    for (auto const& c : cases) {
        TempDir dir;
        std::string const path = dir / c.name;
        dev_t const device = makedev(1, c.minor);
        // Making a device node takes a privilege that even root may lack in a container. The skip
        // leaves the whole test, not only this case.
        if (mknod(path.c_str(), S_IFCHR | 0666, device) != 0)
            GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
        // A node can be made and still be refused by open, for example on a file system mounted
        // with nodev. Trying it first keeps such a refusal from being taken for a failure of save,
        // above all for null, where save has to succeed.
        int const probe = open(path.c_str(), O_WRONLY);
        if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
        close(probe);
        EXPECT_EQ(sampleDocument(path, 10).save(), c.saved) << c.name;
        struct stat const status = statusOf(path);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << c.name;
        // st_rdev is the device the node stands for, unlike st_dev, which is the file system that
        // holds it. A different character device under the same name would pass the check above
        // but not this one.
        EXPECT_EQ(status.st_rdev, device) << c.name;
        EXPECT_EQ(entriesOf(dir.path()), Names{c.name});
    }
}

TEST(Save, FifoIsWrittenInPlaceForItsReader) {
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string received;
    // The reader needs its own thread because each side waits for the other: opening a FIFO for
    // writing normally blocks until a reader opens it, and a text larger than its buffer is
    // written only as fast as it is read.
    std::thread reader([&] {
        int const fifo = open(path.c_str(), O_RDONLY);  // waits for the writer
        received = readAll(fifo);
        close(fifo);
    });
    svg::Document const document = sampleDocument(path, 100'000);  // more than a pipe holds at once
    bool const saved = document.save();
    // Should save have given up without opening the FIFO, this lets the reader go.
    int const release = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // The open gives -1 when nobody is reading, as after a save whose text the reader has taken to
    // the end, so a failure here is no error.
    if (release >= 0) close(release);
    // The thread writes to received, so the join comes before any look at it. The result of save
    // is checked only afterwards too, since leaving the function with the thread unjoined would
    // end the program.
    reader.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(received, document.toString());
    EXPECT_TRUE(S_ISFIFO(statusOf(path).st_mode));
    EXPECT_EQ(entriesOf(dir.path()), Names{"drawing.svg"});
}

// As /dev/stdout is when the output goes to a pipe: a link of /proc that names no file.
TEST(Save, PipeThatALinkLeadsToIsWrittenInPlace) {
    TempDir dir;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    std::string const path = dir / "stdout";
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(pipe_ends[1]), path);
    // Nothing reads until save has returned, so a text larger than the pipe's buffer would block
    // save for ever.
    svg::Document const document = sampleDocument(path, 10);  // small enough for the pipe to hold
    bool const saved = document.save();
    // While this end is open the pipe has a writer, and readAll would wait for more instead of
    // seeing the end.
    close(pipe_ends[1]);
    std::string const received = readAll(pipe_ends[0]);
    close(pipe_ends[0]);
    EXPECT_TRUE(saved);
    EXPECT_EQ(received, document.toString());
    // This holds only because statusOf describes the link itself and not what it leads to.
    EXPECT_TRUE(S_ISLNK(statusOf(path).st_mode));
    EXPECT_EQ(entriesOf(dir.path()), Names{"stdout"});
}

// As /dev/stdout is when the output goes to a file that has been deleted: a
// link of /proc whose text names no file any more.
TEST(Save, DeletedFileThatALinkLeadsToIsWrittenInPlace) {
    TempDir dir;
    std::string const path = dir / "drawing.svg";
    test_support::writeFile(path, std::string(5000, 'x'));
    // The open descriptor keeps the file alive after unlink has taken its only name, and gives the
    // test a way to read what save wrote. Read access is enough, as save opens the file anew
    // through /proc.
    int const file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(unlink(path.c_str()), 0);
    svg::Document const document = sampleDocument("/proc/self/fd/" + std::to_string(file), 10);
    bool const saved = document.save();
    // Reading has to start at the first byte, wherever the descriptor's offset stands. Any x left
    // over from the old 5000 would then show up after the new text.
    lseek(file, 0, SEEK_SET);
    std::string const received = readAll(file);
    close(file);
    EXPECT_TRUE(saved);
    EXPECT_EQ(received, document.toString());
    // The text of such a /proc link is the old path with " (deleted)" added. A save that took it
    // for a file name would create that file here, so the directory must stay empty.
    EXPECT_EQ(entriesOf(dir.path()), Names{});
}

// The names of a chain of links from drawing.svg to target.svg, each to the next.
std::vector<std::string> chainOfLinks(std::filesystem::path const& dir, int links) {
    std::vector<std::string> names{"drawing.svg"};
    for (int i = 1; i < links; ++i) names.push_back("hop" + std::to_string(i) + ".svg");
    for (int i = 0; i < links; ++i) {
        // The last link, where i + 1 equals links, leads to the target; each one before it leads
        // to the next name. The texts are relative, which works because all the names are in one
        // directory.
        std::string const next = i + 1 < links ? names[static_cast<std::size_t>(i) + 1] : "target.svg";
        std::filesystem::create_symlink(next, dir / names[static_cast<std::size_t>(i)]);
    }
    return names;
}

// Linux follows 40 links in one path and refuses the 41st with ELOOP; save
// goes exactly as far, to a file that is there and to one it creates.
TEST(Save, ChainOfLinksIsFollowedAsFarAsTheKernelFollowsIt) {
    struct Case {
        int links;
        bool target_exists;
        bool saved;
    } const cases[] = {{40, true, true}, {40, false, true}, {41, true, false}, {41, false, false}};
    for (auto const& c : cases) {
        std::string const why =
            std::to_string(c.links) + (c.target_exists ? " links to a file" : " dangling links");
        TempDir dir;
        std::string const target = dir / "target.svg";
        if (c.target_exists) test_support::writeFile(target, "old");
        ino_t const old_inode = statusOf(target).st_ino;
        std::vector<std::string> const links = chainOfLinks(dir.path(), c.links);
        std::string const path = dir / "drawing.svg";
        struct stat ignored {};
        // ENOENT means that the kernel walked the whole chain and found no file at its end, so a
        // dangling chain within the limit counts as followed; ELOOP does not. Asking about this
        // very path also counts any links in the path of the temporary directory, which would use
        // up part of the 40.
        bool const kernel_follows = stat(path.c_str(), &ignored) == 0 || errno == ENOENT;
        ASSERT_EQ(kernel_follows, c.saved) << why << ": the kernel's limit is not the one expected";
        Names const before = entriesOf(dir.path());

        svg::Document const document = sampleDocument(path, 10);
        EXPECT_EQ(document.save(), c.saved) << why;
        if (c.saved) {
            EXPECT_EQ(readFile(target), document.toString()) << why;
            if (c.target_exists) {
                EXPECT_NE(statusOf(target).st_ino, old_inode) << why << ": replaced, not written in place";
            }
        } else {
            EXPECT_EQ(readFile(target), c.target_exists ? "old" : "") << why;
        }
        Names after = before;
        // Only a successful save through a dangling chain adds a name. The list is sorted again to
        // match the order of entriesOf; a refused save must leave the listing as it was.
        if (c.saved && !c.target_exists) {
            after.push_back("target.svg");
            std::sort(after.begin(), after.end());
        }
        EXPECT_EQ(entriesOf(dir.path()), after) << why;
        // Every link must still be a link. A save that stopped early and replaced a hop in the
        // middle would be found here.
        for (std::size_t i = 0; i < links.size(); ++i)
            EXPECT_TRUE(S_ISLNK(statusOf(dir / links[i]).st_mode)) << why << ": " << links[i];
    }
}

// A directory under top whose path is length characters long, made one level
// at a time from the last, since mkdir() of a long path may fail.
std::string directoryOfLength(TempDir const& top, std::size_t length) {
    std::string path = top.path().string();
    // The descriptor serves only as the starting point for mkdirat and openat, which then get a
    // single short name, so the full length of the path never comes up against PATH_MAX.
    int parent = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (parent >= 0 && path.size() < length) {
        std::size_t const room = length - path.size() - 1;  // after the slash
        std::size_t part = std::min<std::size_t>(room, 200);
        // For a path of 10 characters and a length of 212, room is 201 and part would be 200,
        // leaving one character: enough for a slash but not for a name. With 199 the path grows to
        // 210, and the next level adds a slash and one letter to reach 212 exactly.
        if (room - part == 1) --part;  // no level can be one character long with its slash
        std::string const name(part, 'd');
        // A failure of either call gives -1, which ends the loop. The name is still added to path
        // below, but the caller then gets an empty string and not a path that was only partly
        // made.
        int const child = mkdirat(parent, name.c_str(), 0755) == 0
                              ? openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        close(parent);
        parent = child;
        path += "/" + name;
    }
    if (parent < 0) return "";
    close(parent);
    return path;
}

// Every path that open() accepts can be saved, as a new file and over an old
// one: the longest, of PATH_MAX less one characters, and a name of NAME_MAX
// characters, whose hidden name beside it must fit in NAME_MAX too. One
// character more is refused by open() and by save alike.
TEST(Save, LongestPathAndNameThatOpenAcceptsAreSaved) {
    // PATH_MAX counts the terminating null, so the longest path has PATH_MAX - 1 characters, while
    // NAME_MAX counts the name alone. Each limit is tried at its last accepted length and one
    // beyond.
    struct Case {
        char const* why;
        std::size_t path_length;  // 0: a short directory
        std::size_t name_length;
        bool old_file;
        bool accepted;
    } const cases[] = {
        {"a new file at the longest path", PATH_MAX - 1, 11, false, true},
        {"over a file at the longest path", PATH_MAX - 1, 11, true, true},
        {"a new file with the longest name", 0, NAME_MAX, false, true},
        {"over a file with the longest name", 0, NAME_MAX, true, true},
        {"the longest name at the end of the longest path", PATH_MAX - 1, NAME_MAX, true, true},
        {"a path one character too long", PATH_MAX, 11, false, false},
        {"a name one character too long", 0, NAME_MAX + 1, false, false},
    };
    for (auto const& c : cases) {
        TempDir top;
        // The suffix takes 4 of the characters, so a length of 11 gives seven n and .svg. The
        // directory gets what is left after the name and one slash: with a PATH_MAX of 4096 that
        // is 4095 - 1 - 11 = 4083.
        std::string const name = std::string(c.name_length - 4, 'n') + ".svg";
        std::string const dir = c.path_length == 0 ? top.path().string()
                                                   : directoryOfLength(top, c.path_length - 1 - name.size());
        ASSERT_FALSE(dir.empty()) << c.why << ": the directories could not be made";
        std::string const path = dir + "/" + name;
        if (c.path_length != 0) {
            ASSERT_EQ(path.size(), c.path_length) << c.why;
        }

        // The system's own open decides first whether the path is acceptable, so the test stops
        // here if the limits differ from the table. When it succeeds it also leaves the old file,
        // which is removed again below for the cases that want a new one.
        int const file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_EQ(file >= 0, c.accepted)
            << c.why << ": open() " << (c.accepted ? "refused" : "accepted") << " the path";
        if (file >= 0) {
            ASSERT_EQ(write(file, "old", 3), 3) << c.why;
            close(file);
            if (!c.old_file) {
                ASSERT_EQ(unlink(path.c_str()), 0) << c.why;
            }
        }
        ino_t const old_inode = statusOf(path).st_ino;

        svg::Document const document = sampleDocument(path, 10);
        EXPECT_EQ(document.save(), c.accepted) << c.why;
        if (!c.accepted) {
            // The open above created nothing when it refused the path, so anything listed here
            // would come from save.
            EXPECT_EQ(entriesOf(dir), Names{}) << c.why;
            continue;
        }
        EXPECT_EQ(readFile(path), document.toString()) << c.why;
        if (c.old_file) {
            EXPECT_NE(statusOf(path).st_ino, old_inode) << c.why << ": replaced, not written in place";
        }
        // The directory must hold the saved name and nothing else, so a hidden file left beside it
        // would be found even where its name had to be shortened to fit.
        EXPECT_EQ(entriesOf(dir), Names{name}) << c.why;
    }
}

}  // namespace
