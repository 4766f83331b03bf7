// Remote values: authored defaults, fetched values cached in the settings store.
#include "SdkFixture.h"
#include "game/sdk/NB_Data.h"
#include "game/sdk/NB_RemoteConfig.h"
#include "platform/RemoteConfigService.h"

using NimbrelSDK::NB_Data;
using NimbrelSDK::NB_RemoteConfig;
using NimbrelSDK::RemoteConfigData;
using Type = NimbrelSDK::RemoteConfigData::DATA_TYPE;

// Checks where a remote value is read from: a fetched value kept in the settings store comes
// first, then the default in the row. Most tests bring their own small set of rows, so they do not
// depend on the authored asset.
class RemoteValuesTest : public SdkFixture {
protected:
    // Boots with these rows instead of the authored asset.
    void BootWithRows(std::vector<RemoteConfigData> rows, pd::platform::Options o = {}) {
        // Boot comes first because it replaces the context that receives the rows. No frame has
        // run by then, so the first fetch already works with them.
        Boot(o);
        auto cfg = std::make_shared<NB_RemoteConfig>();
        cfg->Data = std::move(rows);
        context().SetRemoteConfig(cfg);
    }
    std::string RemoteFile(const std::string& json) {
        auto p = dir_ / "remote.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed on.
        std::ofstream(p) << json;
        return p.string();
    }
};

TEST_F(RemoteValuesTest, AuthoredAssetHoldsEveryKeyWithItsDefault) {
    std::string err;
    // Loaded directly first, so that a broken asset is reported with its own error and not as a
    // wrong value further down.
    auto cfg = NB_RemoteConfig::Load(PD_TEST_ASSETS, &err);
    ASSERT_TRUE(cfg) << err;
    Boot();
    EXPECT_EQ(NB_Data::GetIntData("ads_interval"), 30);
    EXPECT_EQ(NB_Data::GetIntData("rating_location"), 3);
    for (const char* on :
         {"enable_flip_ad", "resume_ads", "show_open_ads", "enable_mrec_admob", "rating_popup", "enable_skip"})
        EXPECT_TRUE(NB_Data::GetBoolData(on)) << on;
    for (const char* off : {"show_open_ads_first_open", "enable_require_connection", "is_new_battle"})
        EXPECT_FALSE(NB_Data::GetBoolData(off)) << off;
}

// Two launches share one data folder. The first fetches false and "12" over the defaults TRUE and
// 4, and the second, offline, must still read false and 12.
TEST_F(RemoteValuesTest, UpperCaseTrueDefaultThenAFetchedFalseSurvivesAnOfflineRestart) {
    std::vector<RemoteConfigData> rows = {{"flag", Type::BOOLEAN, "TRUE"}, {"count", Type::NUMBER, "4"}};
    pd::platform::Options o;
    o.remoteConfig = RemoteFile(R"({"flag": false, "count": "12"})");
    BootWithRows(rows, o);
    EXPECT_TRUE(NB_Data::GetBoolData("flag")) << "default before any fetch";
    Step(2);
    EXPECT_EQ(hooks_->remoteFetched, 1);
    EXPECT_FALSE(NB_Data::GetBoolData("flag"));
    EXPECT_EQ(NB_Data::GetIntData("count"), 12);
    // A boolean is stored as 0 or 1, and the -1 default shows that the key was really written.
    EXPECT_EQ(store().GetInt("flag", -1), 0);
    EXPECT_TRUE(Logged("Remote Config fetch success! variable: flag, value: False, type Boolean"));

    pd::platform::Options offline;
    offline.offline = true;
    BootWithRows(rows, offline);
    Step(2);
    // Boot makes new hooks, so this count starts from 0 again and covers the offline launch alone.
    EXPECT_EQ(hooks_->remoteFetched, 0);
    EXPECT_FALSE(NB_Data::GetBoolData("flag"));
    EXPECT_EQ(NB_Data::GetIntData("count"), 12);
}

// In each case the file offers false for a flag whose default is true. Reading true at the end
// proves that nothing was taken from it.
TEST_F(RemoteValuesTest, AFailedFetchStoresNothingAndEmitsNothing) {
    using pd::platform::FetchFailureReason;
    using pd::platform::FetchStatus;
    struct Case {
        const char* name;
        FetchStatus status;
        FetchFailureReason reason;
        const char* line;
    };
    for (Case c : {Case{"failure", FetchStatus::Failure, FetchFailureReason::Error, "Fetch failed for unknown reason"},
                   Case{"pending", FetchStatus::Pending, FetchFailureReason::None, "Latest Fetch call still pending."},
                   Case{"throttled", FetchStatus::Failure, FetchFailureReason::Throttled, "Fetch throttled until "}}) {
        SCOPED_TRACE(c.name);
        pd::platform::Options o;
        o.remoteConfig = RemoteFile(R"({"flag": false})");
        BootWithRows({{"flag", Type::BOOLEAN, "true"}}, o);
        // Forced after the boot, since every boot has a new platform, and before the first frame
        // that could start a fetch.
        platform().remoteConfig().ForceNextFetch(c.status, c.reason);
        // The log gathers over all launches of a test, so lines from earlier cases must not answer
        // for this one.
        logs_.clear();
        Step(3);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_FALSE(Logged("Get Remote Config"));
        EXPECT_EQ(hooks_->remoteFetched, 0);
        // The cases share the data folder too, so a value stored by one would also spoil those
        // after it.
        EXPECT_FALSE(store().HasKey("flag"));
        EXPECT_TRUE(NB_Data::GetBoolData("flag"));
    }
}

TEST_F(RemoteValuesTest, AKeyTheServerLacksKeepsItsStoredValue) {
    pd::platform::Options o;
    o.remoteConfig = RemoteFile(R"({"other": 1})");
    BootWithRows({{"ads_interval", Type::NUMBER, "30"}, {"resume_ads", Type::BOOLEAN, "true"}}, o);
    Step(2);
    // The fetch itself succeeded and is announced, although it brought none of the known keys.
    EXPECT_EQ(hooks_->remoteFetched, 1);
    // Nothing is written for a missing key, so reading falls back to the default in the row.
    EXPECT_FALSE(store().HasKey("ads_interval"));
    EXPECT_EQ(NB_Data::GetIntData("ads_interval"), 30);
    EXPECT_TRUE(NB_Data::GetBoolData("resume_ads"));
}

// No bad read throws: an unknown key gives 0, false or no string, and a number that is not whole,
// such as "3.5", gives 0 and a log line.
TEST_F(RemoteValuesTest, UnknownKeysAndBadDefaultsReadNeutral) {
    BootWithRows(
        {{"label", Type::STRING, "hello"}, {"broken", Type::NUMBER, "3.5"}, {"label", Type::STRING, "second"}});
    logs_.clear();
    EXPECT_EQ(NB_Data::GetIntData("nope"), 0);
    EXPECT_FALSE(NB_Data::GetBoolData("nope"));
    EXPECT_FALSE(NB_Data::GetStringData("nope").has_value());
    EXPECT_TRUE(Logged("====> Nimbrel SDK: Fetching Remote Config Data Key nope not found!"));
    EXPECT_EQ(NB_Data::GetStringData("label"), "hello") << "the first row wins";
    EXPECT_EQ(NB_Data::GetIntData("broken"), 0);
    EXPECT_TRUE(Logged("not a whole number"));
}

// Row 0 is valid and row 1 has an unknown type, so the error must point to Data[1], counted from
// zero. It needs no world, hence no fixture.
TEST(NB_RemoteConfigLoad, MalformedRowsNameTheFileAndField) {
    auto dir = std::filesystem::temp_directory_path() / "pd-sdk-rows";
    std::filesystem::create_directories(dir / "RemoteConfig");
    std::ofstream(dir / "RemoteConfig" / "RemoteConfigData.json")
        << R"({"Data":[{"VariableName":"a","Type":"NUMBER","DefaultValue":"1"},{"VariableName":"b","Type":"FLOAT"}]})";
    std::string err;
    EXPECT_FALSE(NB_RemoteConfig::Load(dir, &err));
    EXPECT_NE(err.find("RemoteConfigData.json: Data[1].Type"), std::string::npos) << err;
    // The checks above do not stop the test on failure, so the folder is removed either way.
    std::filesystem::remove_all(dir);
}
