// The symbol library: load errors, class linkage in two phases, families by rule, bitmaps and sounds.
#include <utility>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "helpers.h"
#include "rt/bitmap.h"
#include "rt/platform.h"
#include "rt/text.h"

using namespace rt;
using rtt::RuntimeTest;

namespace {

// Gives the message of a failed load, or an empty string if the file was accepted, so that a
// search for any expected text in the result then fails. An exception of another type is not
// caught and fails the case.
std::string loadError(const std::string& file, const std::string& text) {
    try {
        Library::instance().loadFile(rtt::writeTemp(file, text));
    } catch (const std::runtime_error& e) { return e.what(); }
    return "";
}

// A bound class: what its C++ constructor and its construct() find.
struct Floor : MovieClip {
    // Starts at -1, a count no container can have, so that the 0 found by the constructor is known
    // to have been read.
    int childrenAtConstructor = -1;
    std::shared_ptr<DisplayObject> seatAtConstruct;
    bool constructed = false;
    // The library places children after the object exists, so the constructor finds none. Set-up
    // that needs them belongs in construct().
    Floor() { childrenAtConstructor = numChildren(); }
    void construct() override {
        constructed = true;
        seatAtConstruct = getChildByName("mc_seat");
        // Added while the clip is still being created, so it takes part in the first run of frame
        // 1 and stops the clip before any tick.
        addFrameScript(1, [this] { stop(); });
    }
};
struct Seat : MovieClip {
    bool hadItsChildren = false;
    // Looks for its own child from within construct(), to show that a nested clip is filled before
    // its set-up runs, just like the outer one.
    void construct() override { hadItsChildren = getChildByName("mc_chair") != nullptr; }
};

}  // namespace

class Lib : public RuntimeTest {};

TEST_F(Lib, LoadErrorsNameTheFileTheSymbolAndTheField) {
    // The numbers sit just past what a file may hold: a child ending at frame 5 of 3, a key at
    // frame 9 of 4. The label 4294967297 is 2^32 + 1, which cut to 32 bits would turn into a valid
    // 1.
    struct Case {
        const char* json;
        const char* symbol;
        // The field is given as a path with indexes from 0. For a bad drawing command it ends at
        // the command, as in shape[0], and does not say which argument was wrong.
        const char* field;
    } cases[] = {
        {R"({"symbols": {"A": {"frames": 0}}})", "\"A\"", "\"frames\""},
        {R"({"symbols": {"A": {"frames": "ten"}}})", "\"A\"", "\"frames\""},
        {R"({"symbols": {"A": {"children": [{"kind": "shap"}]}}})", "\"A\"", "\"children[0].kind\""},
        {R"({"symbols": {"A": {"children": [{"name": "x"}]}}})", "\"A\"", "\"children[0].kind\""},
        {R"({"symbols": {"A": {"children": [{"kind": "symbol"}]}}})", "\"A\"", "\"children[0].symbol\""},
        {R"({"symbols": {"A": {"frames": 3, "children": [{"kind": "shape", "shape": [], "to": 5}]}}})", "\"A\"",
         "\"children[0].to\""},
        {R"({"symbols": {"A": {"children": [{"kind": "shape", "shape": [["drawRect", 1, 2]]}]}}})", "\"A\"",
         "\"children[0].shape[0]\""},
        {R"({"symbols": {"A": {"children": [{"kind": "shape", "shape": [["fillCircle", 1]]}]}}})", "\"A\"",
         "\"children[0].shape[0]\""},
        {R"({"symbols": {"A": {"children": [{"kind": "text", "text": {"align": "middle"}}]}}})", "\"A\"",
         "\"children[0].text.align\""},
        {R"({"symbols": {"A": {"children": [{"kind": "text", "text": {"size": 900000}}]}}})", "\"A\"",
         "\"children[0].text.size\""},
        {R"({"symbols": {"A": {"frames": 4, "children": [{"kind": "shape", "shape": [], "keys": [{"frame": 9, "x": 1}]}]}}})",
         "\"A\"", "\"children[0].keys[0].frame\""},
        {R"({"symbols": {"A": {"actions": [{"frame": 1, "do": "gotoAndPlay", "label": "nope"}]}}})", "\"A\"",
         "\"actions[0].label\""},
        {R"({"symbols": {"A": {"actions": [{"frame": 1, "do": "explode"}]}}})", "\"A\"", "\"actions[0].do\""},
        {R"({"symbols": {"A": {"labels": {"x": 7}}}})", "\"A\"", "\"labels.x\""},
        {R"({"symbols": {"A": {"labels": {"x": 4294967297}}}})", "\"A\"", "\"labels.x\""},  // not frame 1
        {R"({"symbols": {"A": {"colour": 1}}})", "\"A\"", "\"colour\""},
        // Numbers the renderer could not compute with are refused where they are read.
        {R"({"symbols": {"A": {"children": [{"kind": "shape", "shape": [], "x": 1e23}]}}})", "\"A\"",
         "\"children[0].x\""},
        {R"({"symbols": {"A": {"children": [{"kind": "shape", "shape": [["drawRect", 0, 0, 1e23, 5]]}]}}})", "\"A\"",
         "\"children[0].shape[0]\""},
        {R"({"symbols": {"A": {"children": [{"kind": "shape", "shape": [["beginGradientFill", "linear",
           [1, 2], [1, 1], [0, 300]]]}]}}})",
         "\"A\"", "\"children[0].shape[0]\""},
    };
    int i = 0;
    for (auto& c : cases) {
        // Each case has a file name of its own, so a message that names the file cannot be left
        // over from another case.
        std::string file = "bad" + std::to_string(i++) + ".json";
        std::string err = loadError(file, c.json);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("symbol ") + c.symbol), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("field ") + c.field), std::string::npos) << err;
        // Each case defines the same symbol name. If a refused file left it behind, the next case
        // would fail as a duplicate and its real error would not show.
        EXPECT_FALSE(Library::instance().has("A")) << "nothing of a bad file is kept: " << c.json;
    }
}

TEST_F(Lib, MalformedJsonAndDuplicatesAreNamed) {
    // The stray comma stands on the third line of this text, and the message has to say so.
    std::string err = loadError("syntax.json", "{\n  \"symbols\": {\n    \"A\": {,}\n  }\n}\n");
    EXPECT_NE(err.find("syntax.json"), std::string::npos);
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    // The largest double is about 1.8e308. The number is refused while the text is parsed, before
    // any field is looked at, so the message speaks of the JSON and names no symbol.
    err = loadError("toolarge.json", R"({"symbols": {"A": {"frames": 1e400}}})");  // no double holds it
    EXPECT_NE(err.find("toolarge.json: malformed JSON"), std::string::npos) << err;
    Library::instance().loadFile(rtt::writeTemp("one.json", R"({"symbols": {"Twice": {}}})"));
    // The second definition is refused, not merged or put in place of the first, and the message
    // names both files so that the clash can be found.
    err = loadError("two.json", R"({"symbols": {"Twice": {}}})");
    EXPECT_NE(err.find("two.json: symbol \"Twice\": already defined in"), std::string::npos) << err;
    EXPECT_NE(err.find("one.json"), std::string::npos) << err;
    // A folder that does not exist is an error and not an empty library.
    EXPECT_THROW(Library::instance().loadFolder("/nonexistent/library"), std::runtime_error);
}

TEST_F(Lib, BoundClassesGetTheirPlacedChildrenBeforeTheirOwnSetUp) {
    auto& lib = Library::instance();
    // The floor refers to the seat symbol before the file defines it, so references may point
    // forward.
    lib.loadFile(rtt::writeTemp("floor.json", R"({"symbols": {
        "FloorClip": {"class": "Floor", "frames": 3, "children": [
            {"name": "mc_seat", "kind": "symbol", "symbol": "SeatClip", "x": 40}]},
        "SeatClip": {"class": "Seat", "children": [{"name": "mc_chair", "kind": "shape", "shape": [["drawRect", 0, 0, 5, 5]]}]}
    }})"));
    // The classes are registered after the file was loaded: a recipe keeps the class by its name,
    // and the name is looked up when an object is created.
    lib.registerClass<Floor>("Floor");
    lib.registerClass<Seat>("Seat");
    auto floor = lib.createAs<Floor>("FloorClip");
    ASSERT_TRUE(floor);
    // The three checks follow the order of creation: the constructor runs with no children, then
    // they are placed, then construct() runs and finds the seat.
    EXPECT_EQ(floor->childrenAtConstructor, 0);
    EXPECT_TRUE(floor->constructed);
    ASSERT_TRUE(floor->seatAtConstruct);
    auto seat = std::dynamic_pointer_cast<Seat>(floor->seatAtConstruct);
    ASSERT_TRUE(seat) << "a placed child whose symbol is bound is built as its class";
    EXPECT_TRUE(seat->hadItsChildren);
    EXPECT_EQ(seat->x, 40);
    EXPECT_FALSE(floor->isPlaying()) << "the frame-1 script set up in construct() runs at creation";
}

TEST_F(Lib, UnknownNamesGiveNullAndOneLogLine) {
    auto& lib = Library::instance();
    lib.loadFile(rtt::writeTemp(
        "known.json",
        R"({"symbols": {"Known": {}, "Holder": {"children": [{"kind": "symbol", "symbol": "Missing"}]}}})"));
    EXPECT_TRUE(lib.has("Known"));
    EXPECT_FALSE(lib.has("Unknown"));
    // Empties the log so that the count below covers the one create call and nothing logged while
    // loading.
    rt::log::clearCaptured();
    EXPECT_EQ(lib.create("Unknown"), nullptr);
    EXPECT_EQ(rt::log::captured().size(), 1u);
    EXPECT_TRUE(logged("unknown class name \"Unknown\""));
    // The file was accepted although it places a symbol that does not exist. The mistake comes out
    // here as a gap in the clip, which is still built.
    auto holder = lib.createAs<MovieClip>("Holder");  // a missing placed child is skipped
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->numChildren(), 0);
    // Finds such references across the whole library and gives one line for each, with the same
    // field path that load errors use.
    auto problems = lib.check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("symbol \"Holder\": field \"children[0].symbol\""), std::string::npos) << problems[0];
}

TEST_F(Lib, FamiliesMadeByRuleResolveOnDemand) {
    auto& lib = Library::instance();
    // Counts the calls to the resolver, which runs when the library does not know the name itself.
    int asked = 0;
    lib.addResolver([&](const std::string& name) -> std::shared_ptr<const SymbolDef> {
        ++asked;
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix. Null means the name is not one of this family.
        if (name.rfind("CHAR_ANIM_", 0) != 0) return nullptr;
        auto d = std::make_shared<SymbolDef>();
        d->name = name;
        d->frames = 12;
        return d;
    });
    EXPECT_TRUE(lib.has("CHAR_ANIM_3_1985_WALK"));
    auto mc = lib.createAs<MovieClip>("CHAR_ANIM_3_1985_WALK");
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->totalFrames(), 12);
    // The question above already resolved the name, so creating the clip does not ask again. This
    // check has to come before the next line, which asks about another name and raises the count.
    EXPECT_EQ(asked, 1) << "a resolved name is remembered";
    EXPECT_FALSE(lib.has("BMP_COOK_9"));
}

TEST_F(Lib, SymbolsPlacedInsideThemselvesDoNotRecurseForever) {
    auto& lib = Library::instance();
    lib.loadFile(
        rtt::writeTemp("loop.json", R"({"symbols": {"Loop": {"children": [{"kind": "symbol", "symbol": "Loop"}]}}})"));
    auto mc = lib.createAs<MovieClip>("Loop");
    ASSERT_TRUE(mc);
    // The outer clip is still made; it is the placement of the symbol within itself that is left
    // out.
    EXPECT_EQ(mc->numChildren(), 0);
    EXPECT_TRUE(logged("placed inside itself"));
}

TEST_F(Lib, SpritesShapesTextsAndBitmapsFromRecipes) {
    auto& lib = Library::instance();
    lib.loadFile(rtt::writeTemp("kinds.json", R"({
      "bitmaps": {"BMP_DOT": {"width": 4, "height": 2, "fill": "#112233"}},
      "symbols": {"Card": {"base": "Sprite", "children": [
        {"name": "bg", "kind": "shape", "shape": [["beginFill", "#ffffff"], ["drawRoundRect", 0, 0, 100, 60, 14], ["endFill"]]},
        {"name": "txt_name", "kind": "text", "x": 8, "y": 4,
         "text": {"width": 84, "height": 30, "size": 20, "color": "#333333", "text": "珈琲", "type": "input"}},
        {"name": "pic", "kind": "bitmap", "symbol": "BMP_DOT", "x": 90, "smoothing": true}]}}})"));
    // The recipe's base decides the type: with "Sprite" the object has no timeline, so the cast to
    // a movie clip must fail.
    auto card = lib.create("Card");
    ASSERT_TRUE(std::dynamic_pointer_cast<Sprite>(card));
    EXPECT_FALSE(std::dynamic_pointer_cast<MovieClip>(card));
    // The cast is unchecked and relies on the assertion above having stopped the case for any
    // other type.
    auto& c = static_cast<Sprite&>(*card);
    auto bg = c.getChildByName("bg");
    EXPECT_NEAR(bg->width(), 100, 1e-9);
    auto txt = c.getChild<TextField>("txt_name");
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->text(), "珈琲");
    EXPECT_EQ(txt->type(), TextFieldType::Input);
    EXPECT_EQ(txt->x, 8);
    auto pic = c.getChild<Bitmap>("pic");
    ASSERT_TRUE(pic && pic->bitmapData());
    EXPECT_TRUE(pic->smoothing);
    EXPECT_EQ(pic->bitmapData()->width(), 4);
    // The recipe's "#112233" comes back as the same colour, read here without its alpha.
    EXPECT_EQ(pic->bitmapData()->getPixel(0, 0), 0x112233u);
}

TEST_F(Lib, EveryCallerGetsABitmapOfItsOwn) {
    auto& lib = Library::instance();
    lib.addBitmapGenerator("BMP_GEN", [] { return std::make_shared<BitmapData>(3, 3, false, 0xFF00FF00u); });
    auto one = lib.bitmapData("BMP_GEN");
    auto two = lib.bitmapData("BMP_GEN");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    // The bitmaps are separate objects that share one block of pixels. The const view asks for
    // reading alone, so the comparison does not itself call for a writable copy.
    EXPECT_EQ(std::as_const(*one).pixels().data(), std::as_const(*two).pixels().data())
        << "one copy of the pixels until a write";
    auto three = lib.bitmapData("BMP_GEN");
    // The first write gives this bitmap pixels of its own. Both the earlier bitmap and one asked
    // for afterwards still show the generated green.
    three->setPixel32(1, 1, 0xFF0000FFu);
    EXPECT_EQ(three->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(one->getPixel32(1, 1), 0xFF00FF00u) << "a write to one caller's bitmap reaches no other";
    EXPECT_EQ(lib.bitmapData("BMP_GEN")->getPixel32(1, 1), 0xFF00FF00u);
    // Disposing of one bitmap gives up its own hold on the shared pixels; the others keep theirs.
    one->dispose();
    EXPECT_EQ(two->width(), 3);
    EXPECT_EQ(two->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(lib.bitmapData("BMP_NONE"), nullptr);

    // The empty file is written just to get a path in the test's folder; savePNG then fills it.
    std::string png = rtt::writeTemp("p.png", "");
    // Red at half opacity: the colour and the alpha must both come back unchanged after saving and
    // loading.
    BitmapData src(2, 2, true, 0x80FF0000u);
    ASSERT_TRUE(src.savePNG(png));
    lib.addBitmap("BMP_PNG", png);
    auto loaded = lib.bitmapData("BMP_PNG");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getPixel32(1, 1), 0x80FF0000u);
    EXPECT_TRUE(lib.has("BMP_PNG"));
}

// Decoded pictures stay within the budget: the least recently asked for that no bitmap holds go first and are
// decoded again when next asked for; a picture still held is never let go.
TEST_F(Lib, DecodedPicturesStayWithinTheirBudget) {
    auto& lib = Library::instance();
    // Each picture takes 512 × 512 × 4 bytes, exactly 1 MB, so two of them fill this budget.
    Settings::instance().set("library.bitmapBudgetMB", "2");
    std::map<std::string, int> decoded;
    for (const char* n : {"BMP_A", "BMP_B", "BMP_C", "BMP_D"})
        lib.addBitmapGenerator(n, [&decoded, n] {
            ++decoded[n];
            return std::make_shared<BitmapData>(512, 512, false, 0xFF102030u);  // 1 MB
        });
    // Keeping this one makes it the picture that must survive, although it was asked for first and
    // would otherwise be the first to go.
    auto shown = lib.bitmapData("BMP_A");
    // The results of these three calls are dropped at once, so nothing holds their pictures. After
    // the fourth picture, the held one and the newest make up the 2 MB.
    lib.bitmapData("BMP_B");
    lib.bitmapData("BMP_C");
    lib.bitmapData("BMP_D");
    EXPECT_LE(lib.decodedBitmapBytes(), size_t(2) << 20);
    EXPECT_EQ(lib.bitmapData("BMP_D")->getPixel32(5, 5), 0xFF102030u);
    EXPECT_EQ(decoded["BMP_D"], 1) << "the most recent stays";
    lib.bitmapData("BMP_B");
    EXPECT_EQ(decoded["BMP_B"], 2) << "let go, decoded again";
    // The same pixel address shows that the picture was not decoded afresh, and the count of 1
    // below confirms it.
    EXPECT_EQ(std::as_const(*lib.bitmapData("BMP_A")).pixels().data(), std::as_const(*shown).pixels().data())
        << "the picture still shown was kept";
    EXPECT_EQ(decoded["BMP_A"], 1);
    shown.reset();
    // With no budget at all and nothing held, the next request clears out the rest. Its own
    // picture stays, since it must be there to be handed out.
    Settings::instance().set("library.bitmapBudgetMB", "0");
    lib.bitmapData("BMP_C");
    EXPECT_EQ(lib.decodedBitmapBytes(), size_t(1) << 20) << "nothing held: only the one just asked for is kept";
    // Registering a name again drops the picture decoded under it. The new generator has not been
    // asked yet, so the total falls to 0.
    lib.addBitmapGenerator("BMP_C", [] { return std::make_shared<BitmapData>(1, 1, false, 0); });
    EXPECT_EQ(lib.decodedBitmapBytes(), 0u) << "a replaced picture is no longer counted";
}

TEST_F(Lib, SoundRegistry) {
    auto& lib = Library::instance();
    lib.addSound("SE_BUTTON", "/x/se_button.wav");
    // The registry hands the path back as it was given, and registering does not need the file to
    // exist.
    EXPECT_EQ(lib.soundPath("SE_BUTTON"), "/x/se_button.wav");
    // An unknown sound gives an empty string, where an unknown bitmap gives null.
    EXPECT_EQ(lib.soundPath("SE_NONE"), "");
    EXPECT_TRUE(lib.has("SE_BUTTON"));
    EXPECT_EQ(lib.soundNames(), std::vector<std::string>{"SE_BUTTON"});
}

TEST_F(Lib, TheShippedLibraryLoadsAndShowsTheDemoClip) {
    auto& lib = Library::instance();
    lib.loadFolder(std::string(CAFE_SOURCE_DIR) + "/assets/library");
    // The library the build draws (the art's pictures and clips) completes it.
    lib.loadFolder(std::string(CAFE_BINARY_DIR) + "/generated/library");
    // Checked after both folders are loaded, as recipes in the first may place pictures that the
    // second brings. Comparing with an empty list makes a failure print each problem.
    EXPECT_EQ(lib.check(), std::vector<std::string>{});
    auto demo = lib.createAs<MovieClip>("RuntimeFixture");
    ASSERT_TRUE(demo);
    auto title = demo->getChild<TextField>("txt_title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->text().empty());
    auto steam = demo->getChild<MovieClip>("mc_steam");
    ASSERT_TRUE(steam);
    EXPECT_GT(steam->totalFrames(), 1);
    stage().addChild(demo);
    tick(30);
    // Thirty ticks from frame 1 lead to frame 31, which holds as long as the clip is at least 31
    // frames long and nothing in it stops or moves the playhead.
    EXPECT_EQ(demo->currentFrame(), 31);
    // Measured in the clip's own coordinates, so its place on the stage has no effect on the
    // width.
    Rectangle b = demo->getBounds(demo.get());
    EXPECT_GT(b.width, 500);
}
