/*
 * Checks the rotation conventions of the Euler helpers, then how a transform's pose, active state
 * and sibling order respond to changes in the hierarchy. Poses are compared through near, which
 * allows a small error per component. The hierarchy tests build objects under the EngineTest
 * fixture and read results straight back, without stepping a frame.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;

namespace {

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(Euler, RoundTripsAndAxisConventions) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 forwardExpected;
    };
    // Forward is +Z: a yaw of 90 turns it to +X, a pitch of 90 to -Y, and roll leaves it alone.
    // For {30, 45, 60} it is (cos 30 * sin 45, -sin 30, cos 30 * cos 45), about (0.612, -0.5,
    // 0.612).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},      {{0, 90, 0}, {1, 0, 0}},   {{0, 270, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},    {{0, 0, 90}, {0, 0, 1}},   {{30, 45, 60}, {0.612372f, -0.5f, 0.612372f}},
        {{350, 10, 200}, {0.171010f, 0.173648f, 0.969846f}},
    };
    for (const Case& c : cases) {
        const glm::quat q = eulerToQuat(c.degrees);
        EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), c.forwardExpected)) << c.degrees.x << "," << c.degrees.y;
        // Euler angles are not unique; the round trip must give the same rotation.
        const glm::quat back = eulerToQuat(quatToEuler(q));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f);
        const glm::vec3 e = quatToEuler(q);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(e[i] >= 0.f && e[i] < 360.f);
    }
    EXPECT_TRUE(near(quatToEuler(eulerToQuat({30, 45, 60})), {30, 45, 60}));
}

TEST_F(EngineTest, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject& parent = GameObject::create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = GameObject::create("child");
    child.transform().setPosition({10, 0, 4});

    // Keeping the world pose rewrites the local one: the offset (0, 0, 4) turned back by 90
    // degrees is (-4, 0, 0), and the parent's scale of 2 halves it to (-2, 0, 0).
    child.transform().setParent(&parent.transform(), true);
    EXPECT_TRUE(near(child.transform().position(), {10, 0, 4}));
    EXPECT_TRUE(near(child.transform().localPosition(), {-2, 0, 0}));
    EXPECT_TRUE(near(child.transform().lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(near(child.transform().forward(), {0, 0, 1}));

    // Without keeping the pose, the local values stay and are read against the new parent, here
    // the world.
    child.transform().setParent(nullptr, false);
    EXPECT_TRUE(near(child.transform().position(), {-2, 0, 0}));

    // Under the parent, (0, 0, 1) doubles to 2 and turns onto +X, giving 10 + 2 = 12.
    child.transform().setLocalPosition({0, 0, 1});
    child.transform().setParent(&parent.transform(), false);
    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
}

TEST_F(EngineTest, ReparentingUnderItsOwnDescendantIsRefused) {
    LogCapture log;
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b", &a.transform());
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "own descendant"), 1);
}

TEST_F(EngineTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& off = GameObject::create("off");
    off.setActive(false);
    GameObject& o = GameObject::create("o");
    o.transform().setParent(&off.transform());
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInHierarchy());
}

TEST_F(EngineTest, SiblingOrder) {
    GameObject& p = GameObject::create("p");
    GameObject& a = GameObject::create("a", &p.transform());
    GameObject& b = GameObject::create("b", &p.transform());
    GameObject& c = GameObject::create("c", &p.transform());
    // The order goes from a, b, c to c, a, b and then to c, b, a.
    c.transform().setAsFirstSibling();
    a.transform().setAsLastSibling();
    EXPECT_EQ(p.transform().child(0), &c.transform());
    EXPECT_EQ(p.transform().child(1), &b.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 2);
    EXPECT_EQ(p.transform().find("b"), &b.transform());
}

}  // namespace
