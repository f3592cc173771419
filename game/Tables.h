#pragma once
// The game's constants and the read-only lookups over the twelve data files.
//
// Each table is parsed from its file's text the first time a lookup needs it and then kept for the run.
// The root object loads every file before the first scene and calls parseAll(), which reports a file that
// is missing, empty or malformed; a lookup that still runs before its file has arrived answers its
// not-found value without marking the table parsed, so the table is parsed once the text is there.
//
// Numbers read from the files are range-checked before they are handed out: a menu number, person number,
// guest number or story slot outside its range reads as 0 (the row is ignored), so no caller indexes out of
// its collections with data from a file.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace game {

class Tables {
  public:
    using Row = std::vector<std::string>;
    using Table = std::vector<Row>;
    // Answers a data file's text by file name, or nothing while it has not arrived.
    using TextSource = std::function<std::optional<std::string>(const std::string& fileName)>;

    // ---- game constants ----
    static constexpr int BASE_YEAR = 1982;
    static constexpr int LAST_YEAR = 2017;
    static constexpr int REVIEW_YEAR = 1988;
    static constexpr int INTER_VIDEO_BORDER = 3;
    static constexpr int SEAT_MAX = 10;
    static constexpr int SEAT_INFO_TYPE_MAX = 10;
    static constexpr int SEAT_INFO_TYPE_CHAR_NO = 1;
    static constexpr int SEAT_INFO_TYPE_PERIOD = 2;
    static constexpr int SEAT_INFO_TYPE_ORDER_COOKING = 3;
    static constexpr int SEAT_INFO_TYPE_EAT = 4;
    static constexpr int SEAT_INFO_IS_SITTING = 5;
    static constexpr int CHAR_ANIM_STOP = 0;
    static constexpr int CHAR_ANIM_WALKING = 1;
    static constexpr int CHAR_ANIM_EATING = 2;
    static constexpr int CHAR_ANIM_SITTING = 3;
    static constexpr int MOVE_POINT_MAX = 20;
    static constexpr int MENU_MAX = 100;
    static constexpr int MENU_LIST_MAX = 6;
    static constexpr int MENU_CREATE_TIME = 360;
    static constexpr int TUTORIAL_COOK = 1;
    static constexpr int TUTORIAL_SWIPE = 2;
    static constexpr int TUTORIAL_STORY = 3;
    static constexpr int TUTORIAL_CLOSE = 100;
    static constexpr int SCENARIO_WATCHED_MAX = 1000;
    static constexpr int OBJECTIVE_MAX = 10;
    static constexpr int OBJECTIVE_NEW_OPEN_PERIOD = 1983;
    static constexpr int OBJECTIVE_EXTENSION_PERIOD = 1988;
    static constexpr int OBJECTIVE_FAMILY_PERIOD = 2000;
    static constexpr int OBJECTIVE_SILVER_PERIOD = 2013;
    static constexpr int OBJECTIVE_CUSTOMER_HURRY_MAX = 300;
    static constexpr int OBJECTIVE_MASTER_HURRY_MAX = 10000;
    static constexpr int OBJECTIVE_VISIT_MAX = 1800;
    // Achievement codes, equal to the rows of "ObjectiveData.txt".
    static constexpr int OBJECTIVE_NEW_OPEN = 1;
    static constexpr int OBJECTIVE_EXTENSION = 2;
    static constexpr int OBJECTIVE_FAMILY = 3;
    static constexpr int OBJECTIVE_SILVER = 4;
    static constexpr int OBJECTIVE_STORY_CLEAR = 5;
    static constexpr int OBJECTIVE_ALBUM = 6;
    static constexpr int OBJECTIVE_CUSTOMER_HURRY = 7;
    static constexpr int OBJECTIVE_PIANO = 8;
    static constexpr int OBJECTIVE_MASTER_HURRY = 9;
    static constexpr int OBJECTIVE_VISIT = 10;
    static constexpr const char* NEWLINE_CHARACTOR = "##";
    // Matches every "##" of a data text; the story window and the backlog turn each into a line feed.
    static const std::regex newLineRegExp;

    // Column names of the files.
    static constexpr int SCENARIO_TAG = 0;
    static constexpr int SCENARIO_TYPE = 1;
    static constexpr int SCENARIO_TITLE = 2;
    static constexpr int SCENARIO_CHARACTOR_NAME = 1;
    static constexpr int SCENARIO_TEXT = 2;
    static constexpr int SCENARIO_WIDTH_LENGTH = 3;
    static constexpr int MENU_NO = 0;
    static constexpr int MENU_NAME = 1;
    static constexpr int MENU_DETAIL = 2;
    static constexpr int AD_TO_ERANAME = 1;
    static constexpr int KEYPERSON_ORDER_NO = 1;
    static constexpr int KEYPERSON_ORDER_COOK_NO = 2;
    static constexpr int KEYPERSON_ORDER_RELEASE_COOK_NO = 3;
    static constexpr int MASTER_SHIFT_ANIM_YEAR = 1;
    static constexpr int MASTER_SHIFT_ANIM_CHARA_NO = 2;
    static constexpr int PROFILE_PERSON_NO = 0;
    static constexpr int PROFILE_YEAR = 1;
    static constexpr int PROFILE_NAME = 2;
    static constexpr int PROFILE_PROFILE = 3;
    static constexpr int PROFILE_STORY = 4;
    static constexpr int PROFILE_AGE = 5;
    static constexpr int CHRONOLOGY_NO = 0;
    static constexpr int CHRONOLOGY_YEAR = 1;
    static constexpr int CHRONOLOGY_SHORTCUT = 2;
    static constexpr int CHRONOLOGY_APPEARANCE = 3;
    static constexpr int CHARA_NAME = 0;
    static constexpr int CHARA_COLOR_CODE = 1;
    static constexpr int OBJECTIVE_NAME = 1;
    static constexpr int OBJECTIVE_CONDITIONS = 2;
    static constexpr int OBJECTIVE_EXPLANATION = 3;

    // Ranges of the numbers the files hand to the game (guest numbers: key persons below 1000, mobs from
    // 1000, marked mobs from 10000; visit counts exist up to 10999).
    static constexpr int PERSON_NO_MAX = 999;
    static constexpr int MOB_BORDER = 1000;
    static constexpr int MOB_ALLWAIS_BORDER = 10000;
    static constexpr int GUEST_NO_MAX = 10999;

    // The twelve data files, in the order the root object adds them.
    enum File {
        SCENARIO,
        MENU,
        MOB_SHIFT,
        KEY_PERSON_TIMING,
        ERA_NAME,
        KEY_PERSON_ORDER,
        MASTER_SHIFT,
        RADIO_NEWS,
        PROFILE,
        CHRONOLOGY,
        COLOR_CODE,
        OBJECTIVE,
        FILE_COUNT
    };
    static const std::array<const char*, FILE_COUNT> FILE_NAMES;

    Tables() = default;
    explicit Tables(TextSource source) : source_(std::move(source)) {}
    void setTextSource(TextSource source) { source_ = std::move(source); }
    // Receives menuDispMax when the menu table is parsed (the play state keeps it).
    void setMenuDispMaxSink(std::function<void(int)> sink) { menuDispMaxSink_ = std::move(sink); }
    // Answers the play state's yearlyProgress for getKeyPersonTiming(year).
    void setYearlyProgressSource(std::function<int()> source) { yearlyProgressSource_ = std::move(source); }

    // Parses every table now. Returns one message per file that has not arrived, is empty, holds no data row
    // or whose scenario grid is malformed; empty when the data can be used.
    std::vector<std::string> parseAll();
    bool isParsed(File f) const { return loadFlg_[f] != 0; }
    const Table& table(File f);  // the parsed rows (parsing first if needed)

    // ---- parsing (also used by the data checker) ----
    // Spaces, LF and CR at both ends go; tabs and other white space stay.
    static std::string trim(const std::string& text);
    // Rows and cells of a text whose lines end in CR (the loaders' normalised form; LF and CR LF work too).
    static Table textToTwoDimensionalArray(const std::string& text, char separator = '\t');
    // Every "##" replaced by the given text.
    static std::string replaceNewLine(const std::string& text, const std::string& with = "\n");
    // A cell as an int: decimal digits with an optional sign and surrounding white space; anything else 0.
    static int toInt(const std::string& cell);

    // ---- lookups ----
    // Whether the story data holds a block for the tag (a pure query). The three lookups below fall back to the
    // first block, the prologue, for a tag that stands nowhere: ask this first where that matters.
    bool hasStageScenario(const std::string& tag) { return findScenarioColumn(tag, Match::Last) != NOT_FOUND; }
    Table getStageScenario(const std::string& tag);
    std::string getStageScenarioTitle(const std::string& tag);
    std::string getStageScenarioType(const std::string& tag);
    int isSubStory(const std::string& tag);
    int getYearlyProgressMax(int year);

    int getMenuNo(int position);
    int getkanriNoToMenuNo(int menuNo);
    std::string getMenuName(int menuNo);
    std::string getMenuDetail(int position);
    int menuDispMax();  // the number of menu rows (at most MENU_MAX); parses the menu table

    int getRandMobShift(int year);

    int getKeyPersonTiming(int year);  // with the play state's yearlyProgress
    int getKeyPersonTiming(int year, int yearlyProgress);
    int getPeriodMax();

    std::string getAdToEraName(int year);
    bool isAdToEra(int year);
    int getMaxEra();

    int getKeyPersonNo(const std::string& tag);
    int getKeyPersonCookNo(const std::string& tag);
    int getKeyPersonReleaseCookNo(const std::string& tag);

    int getMasterShiftYear(int year);
    int getMasterShiftCharNo(int year);

    std::string getRadioNews(int year);
    int getRadioNewsNum(int year);

    int getPersonReferenceNumber(int position);
    int getPersonYear(int personNo);
    std::string getPersonName(int personNo);
    std::string getPersonProfile(int personNo);
    std::string getPersonStory(int personNo);
    int getPersonAge(int personNo);
    int getPersonProfileMax();
    int getDirectPersonYear(int position);
    std::string getDirectPersonName(int position);
    std::string getDirectPersonProfile(int position);
    std::string getDirectPersonStory(int position);
    int getDirectPersonAge(int position);

    int getScenarioChronologyNo(int position);
    int getScenarioChronologyYear(int position);
    std::string getScenarioChronologyShortcut(int position);
    int getScenarioChronologyShortcutToNo(const std::string& tag);
    int getScenarioChronologyMax();
    std::string getScenarioAppearanceCharactor(const std::string& tag);

    std::string getCharacterColorCode(const std::string& name);

    std::string getObjectiveName(int number);
    std::string getObjectiveConditions(int number);
    std::string getObjectiveExplanation(int number);

  private:
    enum class Match { First, Last };
    void load(File f);
    // The parse step of each file.
    void loadScenarioData() { load(SCENARIO); }
    void loadMenuData() { load(MENU); }
    void loadMobShiftData() { load(MOB_SHIFT); }
    void loadKeyPersonTimingData() { load(KEY_PERSON_TIMING); }
    void loadConversionEraName() { load(ERA_NAME); }
    void loadKeyPersonOrderData() { load(KEY_PERSON_ORDER); }
    void loadMasterShiftData() { load(MASTER_SHIFT); }
    void loadRadioNewsData() { load(RADIO_NEWS); }
    void loadKeyPersonProfileData() { load(PROFILE); }
    void loadScenarioChronologyData() { load(CHRONOLOGY); }
    void loadCharacterColorCodeData() { load(COLOR_CODE); }
    void loadObjectiveData() { load(OBJECTIVE); }
    static constexpr int NOT_FOUND = -1;
    // Row index of the match in column col, scanning from row `from`; NOT_FOUND when none.
    int findRow(File f, int col, const std::string& key, Match m, int from = 1);
    // Column of the tag in row 1 of the scenario grid; NOT_FOUND when none.
    int findScenarioColumn(const std::string& tag, Match m);
    // The block's column for the lookups that fall back to the first block (column 0) when the tag stands nowhere.
    int scenarioColumnOrFirst(const std::string& tag) { return std::max(findScenarioColumn(tag, Match::Last), 0); }
    const Row* rowAt(File f, int position);  // nullptr outside the table
    static const std::string& cell(const Row* row, int col);
    static int inRange(int v, int lo, int hi) { return v >= lo && v <= hi ? v : 0; }

    TextSource source_;
    std::function<void(int)> menuDispMaxSink_;
    std::function<int()> yearlyProgressSource_;
    std::array<int, FILE_COUNT> loadFlg_{};
    std::array<Table, FILE_COUNT> datas_{};
    std::array<bool, FILE_COUNT> warnedEarly_{};
    int menuDispMax_ = 0;
};

}  // namespace game
