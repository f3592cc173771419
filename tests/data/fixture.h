/*
 * Builds tab-separated texts for tests, either for a folder on disk or straight from memory. Rows
 * become text through lines; scenarioText first sets its blocks side by side in one grid, and
 * files collects the result with the other tables under their file names. source turns such a map
 * into the callback that Tables reads from. Several tables hold repeated keys and extreme numbers
 * on purpose, so this is not a set that follows the data checker's rules.
 */
#pragma once
// A small data set in the files' own format, fed to Tables as texts.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Tables.h"

namespace datatest {

// Every row gets the line end, the last one included. The loader test passes "\r" and "\n" to vary
// it per file.
inline std::string lines(const std::vector<std::vector<std::string>>& rows, const char* eol = "\r\n") {
    std::string out;
    for (const auto& r : rows) {
        // The tab goes before each cell but the first, so a row has no trailing tab and an empty
        // cell shows as two tabs in a row.
        for (size_t i = 0; i < r.size(); ++i) out += (i ? "\t" : "") + r[i];
        out += eol;
    }
    return out;
}

// Blocks: OP_1, 1982_0, 1982_3, 1982_3_sub, 1983_1 and a second 1983_1 whose "end" is the file's last line.
inline std::string scenarioText() {
    // One header row plus five, the height of the longest block, the second 1983_1. A block with
    // more rows would lose the surplus without notice, as the loop below stops at g.size().
    std::vector<std::vector<std::string>> g(6);
    auto block = [&](std::vector<std::vector<std::string>> rows) {
        for (size_t r = 0; r < g.size(); ++r) {
            // Shorter blocks are filled up with "+" so that the next one starts in the same column
            // on every line: OP_1 has three rows, so g[4] and g[5] are filler.
            auto cells = r == 0 ? std::vector<std::string>{"タグ", "話者", "本文"}
                                : (r - 1 < rows.size() ? rows[r - 1] : std::vector<std::string>{"+", "+", "+"});
            g[r].insert(g[r].end(), cells.begin(), cells.end());
        }
    };
    block({{"OP_1", "メインストーリー", "序"}, {"+", "語り", "はじまり"}, {"end", "+", "+"}});
    block({{"1982_0", "メインストーリー", "開店"}, {"+", "A", "a0"}, {"end", "+", "+"}});
    block({{"1982_3", "メインストーリー", "三話"}, {"SE_DOOR_OPEN", "B", "b1"}, {"+", "B", "b2"}, {"end", "+", "+"}});
    block({{"1982_3_sub", "サブストーリー １", "外伝"}, {"+", "B", "s"}, {"end", "+", "+"}});
    block({{"1983_1", "メインストーリー", "前"}, {"+", "C", "c"}, {"end", "+", "+"}});
    block({{"1983_1", "メインストーリー", "後"},
           {"+", "C", "d1"},
           {"+", "C", "d2"},
           {"+", "C", "d3"},
           {"end", "+", "+"}});
    return lines(g);
}

// Menu 3, order 1982_1 and person 2 each appear twice with different contents, so a test can tell
// which row a lookup took. A7 reads as 10007, so adding 10000 to the digits of A2147483647 would
// pass the 32-bit int range.
inline std::map<std::string, std::string> files() {
    return {
        {"ScenarioData.txt", scenarioText()},
        {"MenuData.txt", lines({{"メニュー番号", "料理名", "説明"},
                                {"1", "珈琲", "苦い##香り"},
                                {"3", "ナポリタン", "前"},
                                {"2", "紅茶", "+"},
                                {"3", "ナポリタン後", "後"},
                                {"150", "範囲外", "+"}})},
        {"MobShiftData.txt", lines({{"年", "モブ"},
                                    {"1982", "A7"},
                                    {"1983", "1001,1002,A5"},
                                    {"1984", "1001"},
                                    {"1984", "A3"},
                                    {"1985", "20000"},
                                    {"1986", "A2147483647"}})},
        {"KeyPersonTimingData.txt",
         lines({{"年", "1話目", "2話目", "3話目"}, {"1982", "1", "2", "3"}, {"1983", "3", "3", "0"}})},
        {"ConversionEraName.txt", lines({{"西暦", "和暦"}, {"1982", "昭和57"}, {"1983", "昭和58"}, {"1983", "重複"}})},
        {"KeyPersonOrderData.txt", lines({{"年", "キーパーソン", "注文料理", "解放料理"},
                                          {"1982_1", "2", "1", "2"},
                                          {"1982_1", "5", "3", "0"},
                                          {"1982_2", "1500", "200", "7"}})},
        {"MasterShiftData.txt", lines({{"年", "アニメ年", "マスター"},
                                       {"1982", "1982", "1"},
                                       {"1992", "1992", "36"},
                                       {"1993", "1992", "5000"}})},
        {"RadioNewsData.txt", lines({{"年", "ニュース"}, {"1982", "戌年##です,二つ目"}, {"1983", "ひとつ"}})},
        {"KeyPersonProfileData.txt", lines({{"番号", "初登場年", "名前", "プロフィール", "登場話", "年齢"},
                                            {"1", "1982", "マスター", "店主##です", "1982_0,1982_3", "30"},
                                            {"2", "1982", "客", "+", "none", "1000"},
                                            {"2", "1990", "客後", "+", "-", "20"}})},
        {"ScenarioChronologyData.txt", lines({{"通し番号", "年", "タグ", "登場人物"},
                                              {"1", "1982", "1982_0", "1"},
                                              {"2", "1982", "1982_3", "1,2"},
                                              {"3", "1982", "1982_3", "9"},
                                              {"4", "1983", "1983_1", "2"}})},
        {"CharacterColorCodeData.txt", lines({{"名前", "カラーコード"}, {"A", "#112233"}, {"A", "#445566"}})},
        {"ObjectiveData.txt",
         lines({{"番号", "タイトル", "条件", "説明"}, {"1", "開店", "1983年##到達", "説明##二行"}})},
    };
}

// A text source over a map; a name that is not in the map has not arrived.
inline game::Tables::TextSource source(std::map<std::string, std::string> texts) {
    // The closure owns the moved map, so it stays valid after the caller's map is gone, and each
    // call returns a copy.
    return [texts = std::move(texts)](const std::string& name) -> std::optional<std::string> {
        auto it = texts.find(name);
        // nullopt marks an absent file; an entry with an empty text still comes back as a value.
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace datatest
