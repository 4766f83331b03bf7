/*
 * Checks the language choice, stored device id, link filter, vibration and offline switch of
 * Device. Each test gets its own temporary directory, and the Devices are built from options whose
 * logger and URL opener only record into the fixture. No link is really opened, and tests judge
 * behaviour by counting the recorded lines. Those callbacks hold a pointer to the fixture, so a
 * Device must not outlive its test.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/Files.h"

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = "/tmp/pd-device-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so tmpl holds the real path only after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a failed cleanup does not
        // fail the test.
        std::filesystem::remove_all(dir_, ec);
    }

    pd::Device::Options Quiet() {
        pd::Device::Options o;
        o.useHaptics = false;
        o.logger = [this](const std::string& line) { log_.push_back(line); };
        o.urlOpener = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        return o;
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
    std::vector<std::string> opened_;
};

// The first non-empty value decides, in the order override, LC_ALL, LC_MESSAGES, LANG, except that
// an unknown override is passed over. Only the language part counts, in either case: "VI_vn" gives
// vi, while "vim" and "C" fall back to en.
TEST_F(DeviceTest, LanguageFollowsTheOverrideThenTheLocale) {
    // A null pointer stands for an unset variable and is kept apart from an empty one. As a field
    // name, override is legal, since it is special only in certain declarations.
    struct Case {
        const char* override;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"", nullptr, nullptr, nullptr, "en"},       {"", nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {"", nullptr, nullptr, "vi", "vi"},          {"", nullptr, nullptr, "VI_vn", "vi"},
        {"", nullptr, nullptr, "en_US.UTF-8", "en"}, {"", nullptr, nullptr, "C", "en"},
        {"", nullptr, nullptr, "vim", "en"},         {"", nullptr, "vi_VN", "en_US", "vi"},
        {"", "en_GB.UTF-8", "vi_VN", "vi_VN", "en"},  // LC_ALL wins even when English
        {"", "", "", "vi_VN.UTF-8", "vi"},            // empty means unset
        {"vi", "en_US", nullptr, "en_US", "vi"},     {"en", nullptr, nullptr, "vi_VN", "en"},
        {"fr", nullptr, nullptr, "vi_VN", "vi"},  // an unknown override is ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pd::Device::ResolveLanguage(c.override, c.lcAll, c.lcMessages, c.lang), c.expected)
            << "override '" << c.override << "' LC_ALL " << (c.lcAll ? c.lcAll : "-") << " LC_MESSAGES "
            << (c.lcMessages ? c.lcMessages : "-") << " LANG " << (c.lang ? c.lang : "-");
    }

    // The environment is shared by the whole process, so the variable is removed again once the
    // two Devices have read it.
    setenv("LC_ALL", "vi_VN.UTF-8", 1);
    EXPECT_EQ(pd::Device(Quiet()).DeviceLanguage(), "vi");
    pd::Device::Options english = Quiet();
    english.language = "en";
    EXPECT_EQ(pd::Device(english).DeviceLanguage(), "en");
    unsetenv("LC_ALL");
}

// The id is 16 lowercase hex digits, kept in the file device_id, so a new Device given the same
// directory must return the same one.
TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKept) {
    std::string id;
    {
        pd::Device device(Quiet());
        id = device.AndroidId(dir_);
        ASSERT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_EQ(device.AndroidId(dir_), id);
    }
    EXPECT_EQ(pd::ReadText(dir_ / "device_id"), id);
    EXPECT_EQ(pd::Device(Quiet()).AndroidId(dir_), id);  // a later run reads the same id

    // A damaged file is replaced, once, and the new id then holds.
    ASSERT_TRUE(pd::WriteFileAtomic(dir_ / "device_id", std::string_view("not-an-id")));
    pd::Device device(Quiet());
    const std::string fresh = device.AndroidId(dir_);
    EXPECT_EQ(fresh.size(), 16u);
    EXPECT_EQ(pd::ReadText(dir_ / "device_id"), fresh);
    EXPECT_EQ(pd::Device(Quiet()).AndroidId(dir_), fresh);
    // The Devices in this test share log_, so this one line covers making, rereading and replacing
    // the id together.
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(DeviceTest, OnlyPlainWebAndStoreLinksAreOpened) {
    pd::Device device(Quiet());
    const char* allowed[] = {
        "market://details?id=com.example.paperdoll",
        "https://example.com/privacy",
        "HTTP://example.com/",
    };
    // Refused are other schemes, a missing "//" or host, a leading dash, and spaces or line breaks
    // inside the address.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "intent://scan/#Intent;end",
        "https://",
        "https:example.com",
        "-https://example.com",
        "https://example.com/ --help",
        "https://example.com/\n; rm -rf ~",
        "market:details?id=x",
    };
    for (const char* url : allowed) EXPECT_TRUE(device.OpenURL(url)) << url;
    for (const char* url : refused) EXPECT_FALSE(device.OpenURL(url)) << url;
    // The opener is reached once for each allowed link and for no refused one; each refusal leaves
    // one log line instead.
    EXPECT_EQ(opened_.size(), std::size(allowed));
    EXPECT_EQ(log_.size(), std::size(refused));
}

TEST_F(DeviceTest, VibrationWithoutAHapticDeviceIsLoggedAndOfflineIsHonoured) {
    pd::Device device(Quiet());
    device.Vibrate(100);
    // Zero milliseconds is no vibration, so it adds no line.
    device.Vibrate(0);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "vibrate 100 ms");

    EXPECT_TRUE(device.IsInternetReachable());
    pd::Device::Options offline = Quiet();
    offline.offline = true;
    EXPECT_FALSE(pd::Device(offline).IsInternetReachable());
}

}  // namespace
