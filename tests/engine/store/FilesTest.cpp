/*
 * Tests the file helpers against real files in temporary folders: replacing a file as a whole,
 * reading with a size limit, reading just the start, and refusing what is not a regular file. Most
 * checks look at two things, the result and the error text, which has to name the path or the
 * reason. The write tests also list the folder afterwards, because a temporary file left behind
 * would not show in the content of the target.
 */
#include "engine/store/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// Names without their folder, sorted because a directory iterator promises no order and the
// callers compare whole lists.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes every write past `bytes` fail with EFBIG, like a full disk; works even
// for root, which a read-only folder would not stop.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so an instance should live just
    // around the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write return an
        // error that the code under test can handle.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Lifts the limit before the signal gets its old handler back; the other way round, a write in
    // between could still end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    sighandler_t old_handler_;
};

TEST(AtomicFile, ReplacesTheFileAndLeavesNothingBehind) {
    TempDir dir;
    const auto file = dir.path() / "configItem.json";
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::string_view("{\"old\":1}")));
    std::string error;
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::string_view("{\"new\":2}"), &error)) << error;
    EXPECT_EQ(pd::ReadText(file), "{\"new\":2}");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"configItem.json"});
    // Other users must be able to read the result. A temporary file created for its owner alone
    // and renamed into place as it is would fail here.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldContent) {
    TempDir dir;
    const auto file = dir.path() / "listDollData.json";
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::string_view("old content")));
    // 64 KiB against a limit of 1024 bytes: the write starts well and breaks off partway, which is
    // the case that could leave a damaged file.
    const std::string big(64 * 1024, 'n');
    std::string error;
    bool ok;
    {
        // The inner block ends the limit before the checks, whose own output could otherwise hit
        // it.
        FileSizeLimit limit(1024);
        ok = pd::WriteFileAtomic(file, big, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(pd::ReadText(file), "old content");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"listDollData.json"});

    error.clear();
    // The parent folder does not exist and the write does not create it; no size limit is active
    // here.
    EXPECT_FALSE(pd::WriteFileAtomic(dir.path() / "missing" / "x.json", big, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(ReadFile, MissingOrOversizedFilesGiveNothingAndSayWhy) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(pd::ReadBytes(dir.path() / "nope.png", &error));
    EXPECT_NE(error.find("nope.png"), std::string::npos) << error;

    const auto file = dir.path() / "big.bin";
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::string(100, 'b')));
    // The limit is inclusive: a file of 100 bytes is refused at 99 and read whole at 100.
    EXPECT_FALSE(pd::ReadText(file, &error, 99));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(pd::ReadText(file, nullptr, 100)->size(), 100u);
    EXPECT_FALSE(pd::ReadText(dir.path(), &error));  // a folder is not a file

    EXPECT_TRUE(pd::CreateDirectories(dir.path() / "CaptureImage" / "deep"));
    // A regular file stands where a parent folder is needed, so nothing can be created below it.
    EXPECT_FALSE(pd::CreateDirectories(file / "sub", &error));
}

// A picture's header check reads only the start, whatever the file's size.
TEST(ReadFile, TheStartOfAFileIsAtMostTheBytesAskedFor) {
    TempDir dir;
    const auto file = dir.path() / "part.png";
    struct Case {
        std::size_t size, asked, got;
    };
    // A file shorter than the request gives all it has, and an empty file or a request for 0 bytes
    // gives an empty result, which still counts as success.
    for (const Case c : {Case{100, 33, 33}, Case{100, 100, 100}, Case{20, 33, 20}, Case{0, 33, 0},
                         Case{5000, 4097, 4097}, Case{10, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.asked) + " asked");
        std::string text(c.size, 'x');
        // Changing letters, so that bytes from the wrong place in the file would show and not just
        // a wrong count.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        ASSERT_TRUE(pd::WriteFileAtomic(file, text));
        auto start = pd::ReadStart(file, c.asked);
        ASSERT_TRUE(start);
        EXPECT_EQ(std::string(start->begin(), start->end()), text.substr(0, c.got));
    }
}

TEST(AtomicFile, WritesThroughLinksAndNeverReplacesWhatIsNotAFile) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path real = dir.path() / "real.json";
    ASSERT_TRUE(pd::WriteFileAtomic(real, std::string_view("old")));
    fs::create_directory(dir.path() / "links");
    fs::create_symlink("../real.json", dir.path() / "links" / "dump.json");        // relative, to a file
    fs::create_symlink(dir.path() / "links" / "dump.json", dir.path() / "chain");  // a link to a link
    fs::create_symlink(dir.path() / "new.json", dir.path() / "dangling");          // its target not there yet
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir.path() / "fifo", dir.path() / "to-fifo");
    fs::create_directory(dir.path() / "folder");

    struct Case {
        const char* name;
        const char* text;
        bool ok;
        fs::path contentAt;  // where the text lands
    };
    // The first two cases end at the same real file, so the second must replace the "one" that the
    // first left there. The dangling link has its target created by the write.
    const Case cases[] = {
        {"links/dump.json", "one", true, real},
        {"chain", "two", true, real},
        {"dangling", "three", true, dir.path() / "new.json"},
        {"fifo", "x", false, {}},
        {"to-fifo", "x", false, {}},
        {"folder", "x", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const fs::path at = dir.path() / c.name;
        // Taken before the write, since a rename onto the link itself would turn it into a plain
        // file.
        const bool wasLink = fs::is_symlink(at);
        EXPECT_EQ(pd::WriteFileAtomic(at, std::string_view(c.text), &error), c.ok) << error;
        EXPECT_EQ(fs::is_symlink(at), wasLink);  // a link stays a link
        if (c.ok) {
            EXPECT_EQ(pd::ReadText(c.contentAt), c.text);
        } else {
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    // Nothing half-written is left in either folder.
    for (const fs::path& d : {dir.path(), dir.path() / "links"})
        for (const std::string& name : Listing(d)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST(ReadFile, AFifoIsRefusedAtOnceInsteadOfWaitingForAWriter) {
    TempDir dir;
    const auto fifo = dir.path() / "touches.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // Nobody opens the other end of the fifo, so a plain blocking open would hang the test here
    // instead of failing it.
    EXPECT_FALSE(pd::ReadText(fifo, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(pd::ReadStart(fifo, 64, &error));
}

}  // namespace
