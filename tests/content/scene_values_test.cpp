/*
 * Checks the reading of scene values by breaking the shipped scene one field at a time and looking
 * for that field's name in the joined errors. The shipped scene itself must read without errors,
 * which makes it a sound base for the broken ones. The last test goes through loadSceneValues to
 * cover files that cannot be parsed or opened.
 */
#include "content/scene_values.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scene_json.h"

namespace {

// Reads straight from parsed JSON with no file involved; the name given to the reader is what the
// messages carry, and an empty result means no errors.
std::string errorsOf(const nlohmann::json& j) {
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    content::readSceneValues(in, v);
    return content::joinErrors(in.errors());
}

TEST(SceneValues, TheShippedSceneReads) {
    nlohmann::json j = shippedSceneJson();
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(errorsOf(j), "");
}

TEST(SceneValues, BrokenValuesNameTheirField) {
    // The pointer says where to write the value, the field how the message spells that place:
    // /run/speed is reported as run.speed.
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* field;
    } cases[] = {
        {"/run/blockTextures", 0, "run.blockTextures"},
        {"/run/leftBoundary", 3.0, "run.leftBoundary"},
        {"/screenFit/aRes", 0.3, "screenFit.aRes"},
        {"/run/speed", "fast", "run.speed"},
        {"/run/upVector", nlohmann::json::array({0, 1}), "run.upVector"},
        {"/run/rewardGoals", nlohmann::json::array({1, 2}), "run.rewardGoals"},
        {"/sky/planeStart", nullptr, "sky.planeStart"},
        {"/run/perfectCriteria", 0.01, "run.perfectCriteria"},  // below the fall point: never perfect
        {"/run/firstMovePos", 1.3, "run.firstMovePos"},         // the hint would hold him short of perfect
        {"/run/firstMovePos", 2.3, "run.firstMovePos"},         // ...or past the fall point
        {"/run/offerSeconds", 1.0, "run.offerSeconds"},         // too short to decide
        {"/run/offerTimeScale", 0.0, "run.offerTimeScale"},
    };
    for (auto& c : cases) {
        // Starts from an unbroken scene each time, so that errors do not pile up across cases.
        nlohmann::json j = shippedSceneJson();
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string errors = errorsOf(j);
        // Searches instead of comparing whole texts, so further errors beside the expected one do
        // not fail the case.
        EXPECT_NE(errors.find(std::string("field ") + c.field), std::string::npos)
            << c.pointer << ": " << errors;
        EXPECT_NE(errors.find("scene.json"), std::string::npos);
    }
    nlohmann::json j = shippedSceneJson();
    // An absent key is a case of its own, told as missing, unlike the null given to sky.planeStart
    // above.
    j["run"].erase("perfectCriteria");
    EXPECT_NE(errorsOf(j).find("field run.perfectCriteria: missing"), std::string::npos);
}

TEST(SceneValues, AFileThatIsNotJsonIsRefused) {
    std::string path = testing::TempDir() + "/broken_scene.json";
    std::ofstream(path) << "{ \"run\": ";
    content::SceneValues v;
    std::string error;
    EXPECT_FALSE(content::loadSceneValues(path, v, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    // Nothing was written under this name, so opening fails before parsing and the message must
    // differ.
    EXPECT_FALSE(content::loadSceneValues(path + ".missing", v, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
