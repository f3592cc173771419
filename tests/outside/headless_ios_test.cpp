// The built program on the iOS profile, headless, against the local API host: the first start shows the
// house full-screen ad at the title, the player closes it and starts; leaving the title brings the tracking
// question and then the push permission; the café follows. What the API host received is checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/devserver_process.h"

namespace fs = std::filesystem;

TEST(HeadlessIos, FirstStartTitleConsentPushCafe) {
    testsupport::DevServer srv;
    const fs::path dir = fs::temp_directory_path() / ("outside_ios_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The close button of the house ad, then the start button (stage units of the 1170 x 2532 screen).
        std::ofstream s(dir / "script.txt");
        s << "70 down 566 384\n71 up 566 384\n120 down 320 1060\n121 up 320 1060\n";
        std::ofstream j(dir / "settings.json");
        j << R"({"tenjin": {"apiKey": "TESTKEY0123456789ABCDEFGHIJKLMNO"}})";
    }
    const std::string cmd = std::string(CAFE_PROGRAM) + " --headless --fps 30 --frames 300 --log-level info" +
                            " --profile " + CAFE_SOURCE_DIR + "/profiles/ios.json --settings " +
                            (dir / "settings.json").string() + " --api-host " + srv.url("") + " --push-host " +
                            srv.url("") + " --storage " + (dir / "store").string() + " --script " +
                            (dir / "script.txt").string() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << out;

    auto first = [&](const std::string& path) {
        auto r = srv.requestsTo(path);
        return r.empty() ? nlohmann::json() : r[0]["params"];
    };
    EXPECT_EQ(first("/tenjin/get_tenjin_stat.php")["os"], "ios");
    EXPECT_EQ(first("/install/suz_install.php")["mode"], "ini");
    EXPECT_EQ(first("/app_cm/300x250_disp_ver2.php")["d_h"], "1385");
    const auto reg = first("/APN/regist.php");
    EXPECT_EQ(reg["apn_div"], "development") << out;
    EXPECT_EQ(reg["app_id"], "kb-suz");
    EXPECT_EQ(reg["registration_id"].get<std::string>().size(), 64u);
    // The order a player meets: the consent dialog's suspension, then the push dialog's, then the token.
    const size_t cafe = out.find("次シーン: StoreScene");
    const size_t pushed = out.find("KbPushIOS: _regist(): subscribe");
    ASSERT_NE(cafe, std::string::npos) << out;
    ASSERT_NE(pushed, std::string::npos) << out;
    EXPECT_NE(out.find("アプリ中断", cafe), std::string::npos);
    EXPECT_LT(out.find("アプリ復帰", cafe), pushed) << "the tracking answer comes first";
    EXPECT_EQ(out.find(reg["registration_id"].get<std::string>()), std::string::npos) << "the token is never logged";
    EXPECT_EQ(out.find("TESTKEY0123456789"), std::string::npos) << "nor the key";
    fs::remove_all(dir);
}
