/*
 * Pins down the exact error text that broken content files produce, so that a message always leads
 * its reader to the file, object, component and field at fault. A table of scenes runs through one
 * parameterised test, which writes the scene and a few broken companions to a temporary folder,
 * opens it, builds the scene and compares all reported lines. The separate tests below it cover
 * what one scene cannot show: several errors at once, the parser's nesting cap and duplicate keys,
 * a check of a whole folder, and rules that tie fields to scenes, animator states or grid sizes.
 * Comparisons are on whole reports, so an extra or reordered line fails as well as a wrong one.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/content/JsonFile.h"
#include "platform/engine/Engine.h"

namespace {

// A scene with one object "Hero" (with a child "Gun") holding one component of `type`
// with the given extra JSON members.
std::string HeroScene(const std::string& type, const std::string& members) {
    // The members are spliced in as raw text, with a comma only when there are some: "hpp": 3
    // gives {"type": "CtTarget", "hpp": 3}. Building the text by hand lets a row hold what a JSON
    // object in memory could not, such as the same key twice. "Gun" has no components, which the
    // row about a reference to an object without the wanted component relies on.
    return R"({"objects": [{"name": "Hero", "children": [{"name": "Gun"}], "components": [{"type": ")" +
           type + "\"" + (members.empty() ? "" : ", " + members) + "}]}]}";
}

// A button on "Hero" whose one click binding, with the given members, targets "Hero".
std::string ClickScene(const std::string& binding) {
    // The target part is fixed and valid and CtTarget sits on the same object, so an error can
    // come only from the component, handler or argument that a row passes in.
    return R"({"objects": [{"name": "Hero", "components": [{"type": "CtTarget"}, {"type": "Button", "onClick": [{"target": {"object": "Hero"}, )" +
           binding + "}]}]}]}";
}

// Ends just before the quoted field path, which each row adds along with its message. The folder
// name is left out because the test puts it in front of every expected line.
const std::string kClickField = "scenes/S.json: object \"Hero\", component \"Button\", field ";

// Spells the path of arrays nested directly in one another, where each level adds an index and no
// key: Repeated("[0]", 3) is "[0][0][0]".
std::string Repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* label;
    // The whole text of scenes/S.json, kept as a string and not as parsed JSON so that a row can
    // also be malformed.
    std::string scene;
    std::string expected;  // the whole lines, each after the folder's name
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ErrorCase. Without it a listing or a failure would show the struct as raw
// bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class ContentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Like kClickField, this must be defined above the table: both strings are built at run time in
// order of definition, and the rows copy from them while the table is being initialised.
const std::string kHeroField = "scenes/S.json: object \"Hero\", component \"CtEverything\", field ";

// Number rows sit right at the edge: 2147483648 is one more than a 32-bit int holds, and layer 32
// is one past the last layer. In NestingTooDeep the root object is level 1 and the "objects" array
// level 2, so level 65 is reached after 63 more arrays, hence 63 indices in the path. A row whose
// expected text has a line break wants several reports, as when a broken template is reported at
// the reference and again in its own file. Names such as "Nope" and "Nowhere" must stay absent
// from the files the test writes.
const ErrorCase kErrorCases[] = {
    {"UnknownComponentType", HeroScene("NoSuchThing", ""),
     "scenes/S.json: object \"Hero\", component \"NoSuchThing\": unknown component type (register it with "
     "SNIPER_COMPONENT)"},
    {"UnknownField", HeroScene("CtTarget", R"("hpp": 3)"),
     "scenes/S.json: object \"Hero\", component \"CtTarget\", field \"hpp\": unknown field (fields: enabled, "
     "hp)"},
    {"WrongValueType", HeroScene("CtEverything", R"("flag": "yes")"),
     kHeroField + "\"flag\": expected a bool, found a string"},
    {"EnumNameNotInList", HeroScene("CtEverything", R"("mode": "Run")"),
     kHeroField + "\"mode\": expected one of \"Idle\", \"Patrol\", \"Hunt\", found \"Run\""},
    {"IntOverflow", HeroScene("CtEverything", R"("count": 2147483648)"),
     kHeroField + "\"count\": expected a whole number in -2147483648..2147483647, found 2147483648"},
    {"IntUnderflow", HeroScene("CtEverything", R"("count": -2147483649)"),
     kHeroField + "\"count\": expected a whole number in -2147483648..2147483647, found -2147483649"},
    {"FractionForInt", HeroScene("CtEverything", R"("count": 1.5)"),
     kHeroField + "\"count\": expected a whole number in -2147483648..2147483647, found 1.5"},
    {"VectorOfWrongSize", HeroScene("CtEverything", R"("offset": [1, 2])"),
     kHeroField + "\"offset\": expected [x, y, z], found an array of 2 values"},
    {"ColourChannelOutOfRange", HeroScene("CtEverything", R"("tint": [255, 0, 0])"),
     kHeroField + "\"tint\": colour channels are 0..1 (found 255.0); write 0..255 values as \"#rrggbb\""},
    {"BadHexColour", HeroScene("CtEverything", R"("tint": "#12345")"),
     kHeroField + "\"tint\": expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"#12345\""},
    {"NestedFieldPath", HeroScene("CtEverything", R"("waves": [{"count": 1}, {"tags": [1]}])"),
     kHeroField + "\"waves[1].tags[0]\": expected a string, found a number"},
    {"UnknownNestedField", HeroScene("CtEverything", R"("wave": {"cnt": 1})"),
     kHeroField + "\"wave.cnt\": unknown field (fields: count, delay, tags)"},
    {"BindingToUnknownComponent", ClickScene(R"("component": "CtTargt", "handler": "Heal", "argument": "2")"),
     kClickField + "\"onClick[0].component\": unknown component type \"CtTargt\""},
    {"BindingToUnknownHandler", ClickScene(R"("component": "CtTarget", "handler": "Heel", "argument": "2")"),
     kClickField + "\"onClick[0].handler\": CtTarget has no handler \"Heel\" (its handlers: Heal, Reset)"},
    {"BindingArgumentOfWrongKind",
     ClickScene(R"("component": "CtTarget", "handler": "Heal", "argument": "lots")"),
     kClickField + "\"onClick[0].argument\": handler Heal takes a whole number, got \"lots\""},
    {"BindingArgumentToHandlerWithout",
     ClickScene(R"("component": "CtTarget", "handler": "Reset", "argument": "1")"),
     kClickField + "\"onClick[0].argument\": handler Reset takes no argument, got \"1\""},
    {"ControllerHandlerUnknown", HeroScene("GameManagerButton", R"("handler": "PauseClik")"),
     "scenes/S.json: object \"Hero\", component \"GameManagerButton\", field \"handler\": neither "
     "GameManager "
     "nor GameController has handler \"PauseClik\""},
    {"ControllerHandlerArgumentOfWrongKind",
     HeroScene("GameManagerButton", R"("handler": "RateStarClick", "argument": "five")"),
     "scenes/S.json: object \"Hero\", component \"GameManagerButton\", field \"argument\": handler "
     "RateStarClick "
     "takes a whole number, got \"five\""},
    {"DanglingObjectReference", HeroScene("CtEverything", R"("target": {"object": "Hero/Knife"})"),
     kHeroField + "\"target\": no object \"Hero/Knife\" in this file (paths start at the file's roots: "
                  "\"Root/Child\")"},
    {"ObjectWithoutTheComponent", HeroScene("CtEverything", R"("targetComponent": {"object": "Hero/Gun"})"),
     kHeroField + "\"targetComponent\": object \"Hero/Gun\" has no CtTarget component"},
    {"NamedComponentMissing",
     HeroScene("CtEverything", R"("targetComponent": {"object": "Hero", "component": "CtTarget"})"),
     kHeroField + "\"targetComponent\": object \"Hero\" has no \"CtTarget\" component"},
    {"NamedComponentOfAnotherType",
     HeroScene("CtEverything", R"("targetComponent": {"object": "Hero", "component": "CtEverything"})"),
     kHeroField + "\"targetComponent\": component \"CtEverything\" on object \"Hero\" is not a CtTarget"},
    {"MalformedReference", HeroScene("CtEverything", R"("target": "Hero/Gun")"),
     kHeroField +
         "\"target\": expected a reference {\"object\": \"Path/To/Object\"}, {\"template\": \"Name\"} or "
         "null, found a string"},
    {"MissingTemplate", HeroScene("CtEverything", R"("prefab": {"template": "Nope"})"),
     kHeroField + "\"prefab\": no template \"Nope\" (content/templates/Nope.json does not exist)"},
    {"MissingAsset", HeroScene("CtEverything", R"("catalogue": "Nope")"),
     kHeroField + "\"catalogue\": no asset \"Nope\" (content/assets/Nope.json does not exist)"},
    {"AssetOfAnotherType", HeroScene("CtEverything", R"("catalogue": "Other")"),
     kHeroField + "\"catalogue\": asset \"Other\" is a CtOtherAsset, not a CtCatalogue"},
    {"AssetNameEscaping", HeroScene("CtEverything", R"("catalogue": "../Other")"),
     kHeroField +
         "\"catalogue\": asset name \"../Other\" is not a plain name (letters, digits, '_' and '-')"},
    {"MissingPicture", HeroScene("CtEverything", R"("icon": "pictures/nope")"),
     kHeroField + "\"icon\": no picture \"nope\" (content/pictures/nope.png does not exist)"},
    {"BrokenPicture", HeroScene("CtEverything", R"("icon": "broken")"),
     kHeroField + "\"icon\": picture \"broken\": content/pictures/broken.png is not a PNG file"},
    {"DanglingSceneName", HeroScene("CtEverything", R"("nextScene": "Nowhere")"),
     kHeroField + "\"nextScene\": no scene \"Nowhere\" (content/scenes/Nowhere.json does not exist)"},
    {"SceneNameNotAString", HeroScene("CtEverything", R"("nextScene": null)"),
     kHeroField + "\"nextScene\": expected a scene name, found null"},
    {"MissingClip", HeroScene("CtEverything", R"("sound": "nope")"),
     kHeroField + "\"sound\": no sound \"nope\" (content/sounds/nope.wav does not exist)"},
    {"DuplicateKeyInComponent", HeroScene("CtEverything", R"("count": 1, "count": 2)"),
     kHeroField + "\"count\": given more than once (only the last one would count); keep one"},
    {"DuplicateKeyInObject", R"({"objects": [{"name": "Hero", "layer": 1, "layer": 2}]})",
     "scenes/S.json: object \"Hero\", field \"layer\": given more than once (only the last one would count); "
     "keep "
     "one"},
    {"LayerOutOfRange", R"({"objects": [{"name": "Hero", "layer": 32}]})",
     "scenes/S.json: object \"Hero\", field \"layer\": expected a layer 0..31, found 32"},
    {"UnknownObjectKey", R"({"objects": [{"name": "Hero", "colour": 1}]})",
     "scenes/S.json: object \"Hero\", field \"colour\": unknown field (fields: name, tag, layer, active, "
     "position, "
     "rotation, scale)"},
    {"ObjectWithoutName", R"({"objects": [{"name": "Hero", "children": [{"tag": "x"}]}]})",
     "scenes/S.json: object \"Hero/(unnamed #0)\", field \"name\": missing: every object needs a name"},
    {"AmbiguousPath",
     R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [
         {"type": "CtEverything", "target": {"object": "A"}}]}]})",
     "scenes/S.json: object \"B\", component \"CtEverything\", field \"target\": the path \"A\" names more "
     "than one "
     "object; give them distinct names"},
    // Paths stand in every error and reference below an object: a huge name stays out of them.
    {"OverlongObjectName",
     R"({"objects": [{"name": ")" + std::string(300, 'a') +
         R"(", "children": [{"name": "C", "layer": 40}]}]})",
     "scenes/S.json: object \"(unnamed #0)\", field \"name\": is 300 bytes long; an object name has at most "
     "256\n"
     "scenes/S.json: object \"(unnamed #0)/C\", field \"layer\": expected a layer 0..31, found 40"},
    {"UnknownTopLevelKey", R"({"objects": [], "object": []})",
     "scenes/S.json: field \"object\": unknown key (the file holds \"objects\")"},
    {"NotAnObjectFile", R"([1, 2])", "scenes/S.json: expected an object with \"objects\""},
    {"MalformedJson", R"({"objects": [})",
     "scenes/S.json: malformed JSON: parse error at line 1, column 14: syntax error while parsing value - "
     "unexpected '}'; expected '[', '{', or a literal"},
    {"NestingTooDeep", "{\"objects\": " + std::string(70, '[') + std::string(70, ']') + "}",
     "scenes/S.json: field \"objects" + Repeated("[0]", 63) + "\": nesting deeper than 64 levels"},
    {"ErrorInsideAnAsset", HeroScene("CtEverything", R"("catalogue": "Broken")"),
     "assets/Broken.json: field \"names\": expected an array, found a number"},
    {"ErrorInsideATemplate", HeroScene("CtEverything", R"("prefab": {"template": "BadBullet"})"),
     kHeroField + "\"prefab\": template \"BadBullet\" has errors\n" +
         "templates/BadBullet.json: object \"BadBullet\", component \"CtTarget\", field \"hp\": expected a "
         "whole "
         "number, found a string"},
};

TEST_P(ContentErrorTest, NamesFileObjectComponentAndField) {
    const ErrorCase& c = GetParam();
    TempContent files;
    // The companions are written for every row, though few refer to them. Their own errors must
    // not show up in the other rows, which holds because building a scene reports on what that
    // scene reaches and not on the whole folder.
    files.WriteAll(
        {{"scenes/S.json", c.scene},
         {"assets/Other.json", R"({"type": "CtOtherAsset", "x": 1})"},
         {"assets/Broken.json", R"({"type": "CtCatalogue", "names": 3})"},
         {"templates/BadBullet.json", R"({"root": {"components": [{"type": "CtTarget", "hp": "x"}]}})"},
         {"pictures/broken.png", "GIF89a not a png at all......"}});
    ContentFolder folder;
    files.Open(folder);
    Engine engine;
    engine.SetContent(&folder);
    Scene staging("S", Scene::Kind::Templates);
    std::vector<std::string> errors;
    EXPECT_FALSE(folder.BuildScene("S", staging, errors));
    std::string expected;
    // Puts the folder's name in front of each expected line and ends it with a line break, the
    // form JoinedLines gives. "a\nb" becomes "content/a\ncontent/b\n". Paths quoted inside a
    // message are not touched, so the rows write those in full.
    for (size_t start = 0; start < c.expected.size();) {
        size_t end = c.expected.find('\n', start);
        // The last line has no break after it: its end is the end of the text, and start then
        // moves past the size, which ends the loop.
        if (end == std::string::npos) end = c.expected.size();
        expected += "content/" + c.expected.substr(start, end - start) + "\n";
        start = end + 1;
    }
    // Comparing the full text also catches follow-on errors, where one mistake would be reported a
    // second time in other words.
    EXPECT_EQ(JoinedLines(errors), expected) << c.label;
}

// The generator names each case after its label, so a failure reads as "IntOverflow" and not as a
// bare index that shifts whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(Kinds, ContentErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One bad value must not hide the next: the six mistakes are spread over two root objects, a
// nested child and several components, and all six are expected from a single build.
TEST(ContentErrors, EveryErrorOfAFileIsReported) {
    TempContent files;
    files.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "layer": "x", "components": [{"type": "CtTarget", "hp": true}, {"type": "Nope"}]},
        {"name": "B", "children": [{"name": "C", "components": [
            {"type": "CtEverything", "mode": 3, "target": {"object": "Z"}, "offset": "up"}]}]}]})");
    ContentFolder folder;
    files.Open(folder);
    Engine engine;
    engine.SetContent(&folder);
    Scene staging("S", Scene::Kind::Templates);
    std::string error;
    // This overload gives the errors as one string without a final line break, hence the "\n"
    // added for the comparison.
    EXPECT_FALSE(folder.BuildScene("S", staging, error));
    const std::string c = "content/scenes/S.json: object \"B/C\", component \"CtEverything\", field ";
    // The order is not that of the text. The unknown type "Nope" comes before the bad "hp" of the
    // component listed ahead of it, and the reference to "Z" comes last although "offset" follows
    // it in the file. A change to the order in which a scene is read shows up here.
    EXPECT_EQ(
        error + "\n",
        "content/scenes/S.json: object \"A\", field \"layer\": expected a whole number, found a string\n"
        "content/scenes/S.json: object \"A\", component \"Nope\": unknown component type (register it with "
        "SNIPER_COMPONENT)\n"
        "content/scenes/S.json: object \"A\", component \"CtTarget\", field \"hp\": expected a whole number, "
        "found a bool\n" +
            c + "\"offset\": expected [x, y, z], found a string\n" + c +
            "\"mode\": expected one of \"Idle\", \"Patrol\", \"Hunt\", found a number\n" + c +
            "\"target\": no object \"Z\" in this file (paths start at the file's roots: \"Root/Child\")\n");
}

TEST(ContentErrors, NestingIsCappedAtSixtyFourLevels) {
    // nested(3) is "[[[]]]": the innermost array is empty, so the number of levels is exactly the
    // number of opening brackets.
    auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    JsonFile file;
    ContentReport ok("f.json");
    // 64 levels is the deepest text that still passes; one more is refused below.
    EXPECT_TRUE(file.Parse(nested(64), ok));
    EXPECT_TRUE(ok.Ok());
    ContentReport deep("f.json");
    // The outermost array is level 1 and has no index in the path, so the one at level 65 is
    // reached through 64 of them.
    EXPECT_FALSE(file.Parse(nested(65), deep));
    EXPECT_EQ(JoinedLines(deep.Lines()),
              "f.json: field \"" + Repeated("[0]", 64) + "\": nesting deeper than 64 levels\n");
    // The error names the member at which the cap is crossed, by key and index.
    ContentReport named("f.json");
    // The root object is level 1, "waves" 2, its second element 3 and the "tags" array 4. With 62
    // arrays from there the innermost is level 65, and its path has 61 indices after "tags".
    EXPECT_FALSE(file.Parse(R"({"a": 1, "waves": [{}, {"tags": )" + nested(62) + "}]}", named));
    EXPECT_EQ(JoinedLines(named.Lines()),
              "f.json: field \"waves[1].tags" + Repeated("[0]", 61) + "\": nesting deeper than 64 levels\n");
    // Far deeper than the stack would take if the library built it.
    ContentReport huge("f.json");
    EXPECT_FALSE(file.Parse(nested(200000), huge));
}

TEST(ContentErrors, DuplicateKeysNobodyReadsAreStillReported) {
    JsonFile file;
    ContentReport report("f.json");
    // Duplicate keys do not make the parse fail. They are noted for whoever reads the object, who
    // can then report them with a better location.
    ASSERT_TRUE(file.Parse(R"({"a": {"x": 1, "x": 2}, "b": [{"y": 1}, {"y": 1, "y": 2}]})", report));
    // Taking the duplicates of an object also removes them from the file's record, so the second
    // call finds none and "x" is not reported again.
    EXPECT_EQ(file.TakeDuplicates(file.Root()["a"]), std::vector<std::string>{"x"});
    EXPECT_TRUE(file.TakeDuplicates(file.Root()["a"]).empty());
    // Covers the objects whose duplicates were not taken. Here that is the second element of "b",
    // so "y" is named and "x" is not. Without this last step a repeated key in a part that no
    // reader visits would go unnoticed.
    file.ReportRemaining(report);
    EXPECT_EQ(JoinedLines(report.Lines()), "f.json: duplicate key \"y\" (only the last one would count)\n");
}

TEST(ContentErrors, CheckAllReportsEveryBrokenFileOfTheFolder) {
    TempContent files;
    // Each kind of content gets at least one broken file, and Good.json stands among them to show
    // that a sound scene adds no line. The WAV text carries the RIFF and WAVE marks, so it gets as
    // far as the missing "fmt " chunk.
    files.WriteAll({{"scenes/Good.json", R"({"objects": [{"name": "A"}]})"},
                    {"scenes/Bad.json", R"({"objects": [{"name": "A", "layer": -1}]})"},
                    {"scenes/Worse.json", "{"},
                    {"scenes/bad name.json", "{}"},
                    {"templates/T.json", R"({"root": {"name": "T", "tag": 5}})"},
                    {"assets/A.json", R"({"type": "NoSuchRecord"})"},
                    {"pictures/ui/fake.png", "not a png"},
                    {"sounds/fake.wav", "RIFF....WAVEdata"}});
    ContentFolder folder;
    files.Open(folder);
    // Needs just an opened folder: no engine is created and no file has to be referred to by
    // another.
    const std::string all = JoinedLines(folder.CheckAll());
    // The report goes by kind: assets, templates, scenes, pictures, sounds. Within the scenes,
    // names follow byte order, capitals first, so "bad name" comes after "Worse". The file with
    // the space in its name is reported for that name. Pictures and sounds are introduced by kind
    // and name, since there is no object or field to point at.
    EXPECT_EQ(
        all,
        "content/assets/A.json: field \"type\": unknown asset type \"NoSuchRecord\" (register it with "
        "SNIPER_ASSET)\n"
        "content/templates/T.json: object \"T\", field \"tag\": expected a string, found a number\n"
        "content/scenes/Bad.json: object \"A\", field \"layer\": expected a layer 0..31, found -1\n"
        "content/scenes/Worse.json: malformed JSON: parse error at line 1, column 2: syntax error while "
        "parsing "
        "object key - unexpected end of input; expected string literal\n"
        "content/scenes/bad name.json: the file name is not a plain name (letters, digits, '_' and '-'), so "
        "nothing can refer to it\n"
        "picture \"ui/fake\": content/pictures/ui/fake.png is not a PNG file\n"
        "sound \"fake\": content/sounds/fake.wav is not a WAV file: no \"fmt \" chunk before the samples\n");
}

TEST(ContentErrors, AFailedTemplateLeavesNothingInTheStore) {
    TempContent files;
    // The mistake is in the child and not in the root, so the failure comes from below a root that
    // is itself valid.
    files.Write("templates/T.json", R"({"root": {"name": "T", "children": [{"name": "C", "layer": 99}]}})");
    ContentFolder folder;
    files.Open(folder);
    Engine engine;
    Scene store("Templates", Scene::Kind::Templates);
    std::string error;
    // A failed build returns null, and the store has to be as empty as before. A half-built
    // template left there could otherwise be taken for a finished one.
    EXPECT_EQ(folder.BuildTemplate("T", store, error), nullptr);
    EXPECT_EQ(error,
              "content/templates/T.json: object \"T/C\", field \"layer\": expected a layer 0..31, found 99");
    EXPECT_TRUE(store.roots.empty());
}

}  // namespace

namespace {

TEST(ContentErrors, EveryGameFieldThatNamesASceneIsCheckedAgainstTheScenes) {
    TempContent files;
    files.Write("scenes/Menu.json", R"({"objects": []})");
    Engine engine;
    // Pairs of component type and field, kept by hand: a new field that names a scene is covered
    // here only once it has its own row.
    const std::pair<const char*, const char*> sceneFields[] = {{"PanelManager", "homeSceneName"},
                                                               {"CharacterSelectionHandler", "backSceneName"},
                                                               {"CharacterSelectionHandler", "nextSceneName"},
                                                               {"LevelManagerHandler", "backSceneName"},
                                                               {"LevelManagerHandler", "nextSceneName"},
                                                               {"MenuController", "nextSceneName"},
                                                               {"SplashController", "nextSceneName"},
                                                               {"Loading", "nextSceneName"}};
    for (const auto& [type, field] : sceneFields) {
        // Both names are needed. "Menu" exists and must give no error at all, which also proves
        // that the type is registered and the field name is spelled right; "Nowhere" must then
        // fail for the missing scene and for no other reason.
        for (const char* scene : {"Menu", "Nowhere"}) {
            // The same template file is overwritten in each round, which is why each round also
            // needs a folder that has not read it yet.
            files.Write("templates/T.json",
                        std::string(R"({"root": {"name": "T", "components": [{"type": ")") + type + "\", \"" +
                            field + "\": \"" + scene + "\"}]}}");
            ContentFolder fresh;  // a folder keeps what it has built
            files.Open(fresh);
            engine.SetContent(&fresh);
            Scene store("Templates", Scene::Kind::Templates);
            std::vector<std::string> errors;
            // The returned template is ignored: the collected errors alone decide, and they are
            // empty when the build went well.
            fresh.BuildTemplate("T", store, errors);
            // For "Menu" the whole report must be empty. For "Nowhere" it is the one line that
            // names this type and field.
            const std::string expected =
                std::string(scene) == "Menu"
                    ? ""
                    : "content/templates/T.json: object \"T\", component \"" + std::string(type) +
                          "\", field \"" + field +
                          "\": no scene \"Nowhere\" (content/scenes/Nowhere.json does not exist)\n";
            EXPECT_EQ(JoinedLines(errors), expected) << type << "." << field << " = " << scene;
        }
    }
}

}  // namespace

namespace {

TEST(ContentErrors, AnAnimatorNamesOnlyItsOwnStatesAndParameters) {
    TempContent files;
    // The first transition is valid and the second has no "from", which is allowed. The third has
    // an unknown state at each end, and its second condition misspells the parameter that its
    // first one names correctly.
    files.Write("assets/Fade.json", R"({"type": "AnimatorController", "defaultState": "Idle",
        "parameters": [{"name": "Speed", "type": "Float"}],
        "states": [{"name": "Clear"}, {"name": "FadeScreen"}],
        "transitions": [{"from": "FadeScreen", "to": "Clear"}, {"to": "Clear"},
                        {"from": "Fade", "to": "Gone", "conditions": [{"parameter": "Speed", "mode": "Greater"},
                                                                      {"parameter": "Sped", "mode": "Less"}]}]})");
    ContentFolder folder;
    files.Open(folder);
    // The indices count from 0, so transitions[2] is the third transition and conditions[1] its
    // second condition. The valid entries must not appear, and the unknown default state is
    // reported along with the rest.
    EXPECT_EQ(
        JoinedLines(folder.CheckAll()),
        "content/assets/Fade.json: field \"defaultState\": no state \"Idle\" in \"states\"\n"
        "content/assets/Fade.json: field \"transitions[2].from\": no state \"Fade\" in \"states\"\n"
        "content/assets/Fade.json: field \"transitions[2].to\": no state \"Gone\" in \"states\"\n"
        "content/assets/Fade.json: field \"transitions[2].conditions[1].parameter\": no parameter \"Sped\" "
        "in \"parameters\"\n");
}

// Whichever of the two comes first on the object.
TEST(ContentErrors, AFadeOverlayNamesAStateOfTheAnimatorBesideIt) {
    const std::string animator = R"({"type": "Animator", "controller": "Fade"})";
    // The state can be checked only against the controller of the Animator on the same object.
    // With the overlay first, that Animator comes later in the text, so a check made while reading
    // the overlay would have nothing to look in. Both orders must give the same report.
    for (const bool overlayFirst : {false, true}) {
        const std::string overlay = R"({"type": "FadeOverlay", "state": "FadeScren"})";
        const std::string good = R"({"type": "FadeOverlay", "state": "FadeScreen"})";
        TempContent files;
        // Object "Wait" has the misspelt state and object "Ok" the right one with the same
        // controller, so a single line for "Wait" shows that the check tells them apart.
        files.WriteAll({{"assets/Fade.json", R"({"type": "AnimatorController",
                             "states": [{"name": "Clear"}, {"name": "FadeScreen"}]})"},
                        {"scenes/S.json",
                         R"({"objects": [{"name": "Wait", "components": [)" +
                             (overlayFirst ? overlay + ", " + animator : animator + ", " + overlay) +
                             R"(]}, {"name": "Ok", "components": [)" + animator + ", " + good + "]}]}"}});
        ContentFolder folder;
        files.Open(folder);
        EXPECT_EQ(JoinedLines(folder.CheckAll()),
                  "content/scenes/S.json: object \"Wait\", component \"FadeOverlay\", field \"state\": the "
                  "Animator's controller has no state \"FadeScren\"\n")
            << overlayFirst;
    }
}

}  // namespace

namespace {

TEST(ContentErrors, ALandscapeGridHasAHeightAtEveryCrossingOfRisingLines) {
    TempContent files;
    // Every value here breaks a rule at its edge or by one. The distance and highAt are 0 where
    // more than 0 is needed, and the ridge has 2 heights of the 3 required. The xs repeat 10, and
    // equal lines do not count as rising; the zs fall from 5 to 0. Three xs by two zs make 6
    // crossings, but 5 heights are given.
    files.Write("assets/Hills.json", R"({"type": "Landscape",
        "ridges": [{"distance": 0, "heights": [10, 20]}],
        "terrain": {"xs": [0, 10, 10], "zs": [5, 0], "heights": [0, 0, 0, 0, 0], "highAt": 0}})");
    ContentFolder folder;
    files.Open(folder);
    // Six lines for one asset: a bad ridge does not stop the terrain from being checked, and the
    // expected number of heights is still worked out from the lengths of xs and zs although
    // neither list rises. No scene refers to the asset, so it is the check of the whole folder
    // that finds it.
    EXPECT_EQ(JoinedLines(folder.CheckAll()),
              "content/assets/Hills.json: field \"ridges[0].heights\": a ridge needs at least 3 heights\n"
              "content/assets/Hills.json: field \"ridges[0].distance\": must be more than 0\n"
              "content/assets/Hills.json: field \"terrain.xs\": grid lines must rise strictly\n"
              "content/assets/Hills.json: field \"terrain.zs\": grid lines must rise strictly\n"
              "content/assets/Hills.json: field \"terrain.heights\": expected 6 heights (xs by zs), found 5\n"
              "content/assets/Hills.json: field \"terrain.highAt\": must be more than 0\n");
}

}  // namespace
