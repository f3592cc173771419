// One data file as the game reads it: the start-up's damage check, the loader's line ends and trim, the
// parser, the start-up check of every table, and every lookup over the years, positions and tags the game
// asks for. The first byte names the file; the other eleven files are absent.
#include <cstdint>
#include <optional>
#include <string>

#include "Tables.h"
#include "fuzz_support.h"
#include "rt/filecheck.h"
#include "system/TextLoader.h"

// Runs one input through the table code with no assertions of its own: the results are discarded,
// so a failure shows only as a crash, an uncaught exception or a sanitizer report. The damage
// check gets the raw bytes, while the parser gets the normalised text. Parsing comes before the
// lookups, which run whatever the parse returned, so they also meet empty or partly filled tables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = fuzz::pick(data, size);
    // The remainder keeps the index inside FILE_NAMES: with twelve files, a first byte of 14 picks
    // index 2. An empty input gives pick 0 and an empty text.
    const std::string name = game::Tables::FILE_NAMES[in.pick % game::Tables::FILE_COUNT];
    (void)rt::files::textDamage(in.rest);
    const std::string text = game::TextLoader::normalise(in.rest);
    // The reader holds name and text by reference, so both are declared before t and outlive it.
    // An empty optional marks a file as absent, which differs from a file that is present but
    // empty.
    game::Tables t([&](const std::string& n) -> std::optional<std::string> {
        if (n == name) return text;
        return std::nullopt;
    });
    (void)t.parseAll();
    (void)t.menuDispMax();
    (void)t.getPeriodMax();
    (void)t.getMaxEra();
    (void)t.getPersonProfileMax();
    (void)t.getScenarioChronologyMax();
    // One year beyond each end, so the lookups also get years outside the range.
    for (int year = game::Tables::BASE_YEAR - 1; year <= game::Tables::LAST_YEAR + 1; ++year) {
        (void)t.getYearlyProgressMax(year);
        (void)t.getRandMobShift(year);
        (void)t.getKeyPersonTiming(year, 0);
        (void)t.getKeyPersonTiming(year, 3);
        (void)t.getAdToEraName(year);
        (void)t.isAdToEra(year);
        (void)t.getMasterShiftYear(year);
        (void)t.getMasterShiftCharNo(year);
        (void)t.getRadioNews(year);
        (void)t.getRadioNewsNum(year);
        for (int chapter = 0; chapter <= 3; ++chapter) {
            const std::string tag = std::to_string(year) + "_" + std::to_string(chapter);
            (void)t.getStageScenario(tag);
            (void)t.getStageScenarioTitle(tag);
            (void)t.getStageScenarioType(tag);
            (void)t.isSubStory(tag + "_sub");
            (void)t.getKeyPersonNo(tag);
            (void)t.getKeyPersonCookNo(tag);
            (void)t.getKeyPersonReleaseCookNo(tag);
            (void)t.getScenarioChronologyShortcutToNo(tag);
            (void)t.getScenarioAppearanceCharactor(tag);
        }
    }
    (void)t.getStageScenario("OP_1");
    // Starts at -1 and runs to 120 whatever the table's size, so negative positions and those past
    // the end of a short table are tried.
    for (int pos = -1; pos <= 120; ++pos) {
        (void)t.getMenuNo(pos);
        (void)t.getkanriNoToMenuNo(pos);
        (void)t.getMenuName(pos);
        (void)t.getMenuDetail(pos);
        (void)t.getPersonReferenceNumber(pos);
        (void)t.getPersonYear(pos);
        (void)t.getPersonName(pos);
        (void)t.getPersonProfile(pos);
        (void)t.getPersonStory(pos);
        (void)t.getPersonAge(pos);
        (void)t.getDirectPersonYear(pos);
        (void)t.getDirectPersonName(pos);
        (void)t.getDirectPersonAge(pos);
        (void)t.getScenarioChronologyNo(pos);
        (void)t.getScenarioChronologyYear(pos);
        (void)t.getScenarioChronologyShortcut(pos);
        (void)t.getObjectiveName(pos);
        (void)t.getObjectiveConditions(pos);
        (void)t.getObjectiveExplanation(pos);
    }
    for (const char* speaker : {"マスター", "+", "", "A"}) (void)t.getCharacterColorCode(speaker);
    (void)game::Tables::replaceNewLine(in.rest);
    (void)game::Tables::toInt(in.rest);
    return 0;
}
