/*
 * Builds draw queues from frames of known items and checks how they are culled, sorted, batched
 * and given shadows. Tests fill the fixture's frame, call Build() with the fixture's mesh library,
 * then read the results: a batch names a range by firstInstance and instanceCount, and that range
 * is looked up in Instances(). Since batches do not say which item an instance came from, the
 * tests recognise items by their position, the fourth column of the model matrix.
 */
#include "engine/render/detail/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "tests/support/TestSupport.h"

namespace {

using engine::DrawItem;
using engine::Material;

// A camera at (0, 0, 10) looking at the origin; a unit sphere mesh and a unit box.
class RenderQueueTest : public testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so camera changes and queue state do not
    // leak between tests. With a 60 degree view and square aspect, the picture reaches 10 *
    // tan(30°), about 5.8 units, to each side of the origin. The sphere and the box both reach 0.5
    // from their centre along each axis.
    RenderQueueTest() {
        frame.camera.position = {0, 0, 10};
        frame.camera.view = glm::lookAt(frame.camera.position, glm::vec3(0), glm::vec3(0, 1, 0));
        frame.camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
        sphere = meshes.Get(engine::MeshDesc::Sphere(0.5f));
        box = meshes.Get(engine::MeshDesc::Box(glm::vec3(1.0f)));
    }

    DrawItem Item(engine::MeshId mesh, glm::vec3 position, glm::vec4 colour = {1, 0, 0, 1},
                  float scale = 1.0f) {
        DrawItem item;
        item.mesh = mesh;
        item.material.colour = colour;
        // Scale is applied to the mesh first and the translation after it, so the position is not
        // multiplied by the scale.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
        return item;
    }

    engine::MeshLibrary meshes;
    engine::MeshId sphere, box;
    engine::FrameData frame;
    engine::RenderQueue queue;
};

TEST_F(RenderQueueTest, CullsItemsOutsideTheViewByTheirScaledSphere) {
    frame.items.push_back(Item(sphere, {0, 0, 0}));
    frame.items.push_back(Item(sphere, {0, 0, 20}));                     // behind the camera
    frame.items.push_back(Item(sphere, {40, 0, 0}));                     // far to the right
    // The radius grows to 0.5 * 8 = 4, while the centre is 9 * cos(30°) - 10 * sin(30°), about
    // 2.8, outside the right-hand plane. Testing the centre alone, or the unscaled radius, would
    // cull it wrongly.
    frame.items.push_back(Item(sphere, {9, 0, 0}, {1, 0, 0, 1}, 8.0f));  // centre outside, reaches in
    queue.Build(frame, meshes);
    EXPECT_EQ(queue.Visible(), 2);
    EXPECT_EQ(queue.Culled(), 2);
    ASSERT_EQ(queue.Opaque().size(), 1u);
    EXPECT_EQ(queue.Opaque()[0].instanceCount, 2u);
    EXPECT_EQ(queue.Instances()[1].model[3], glm::vec4(9, 0, 0, 1));
}

TEST_F(RenderQueueTest, GroupsByMeshAndMaterialWithContiguousInstances) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Interleaved on purpose: batching must not depend on submission order.
    const std::vector<std::pair<engine::MeshId, glm::vec4>> order = {
        {sphere, red}, {box, red}, {sphere, blue}, {sphere, red}, {box, red}, {sphere, red}};
    // Each item's x encodes its index, x = i * 0.5 - 1, so i = 3 sits at 0.5. The loop below
    // inverts this as (x + 1) * 2 to find which entry an instance came from. All six positions lie
    // well inside the view.
    for (std::size_t i = 0; i < order.size(); ++i) {
        frame.items.push_back(
            Item(order[i].first, {static_cast<float>(i) * 0.5f - 1.0f, 0, 0}, order[i].second));
    }
    queue.Build(frame, meshes);
    const auto& batches = queue.Opaque();
    ASSERT_EQ(batches.size(), 3u);
    std::uint32_t next = 0;
    std::set<std::pair<std::uint32_t, bool>> seen;
    for (const auto& b : batches) {
        // Starting each batch where the previous one ended rules out gaps and overlaps; together
        // with the final total of 6 it shows that no item is lost or drawn twice.
        EXPECT_EQ(b.firstInstance, next) << "batches tile the instance buffer in order";
        next += b.instanceCount;
        // Just two colours occur, so a flag for red is enough to tell materials apart in the set.
        EXPECT_TRUE(seen.insert({b.mesh.index, b.material.colour == red}).second)
            << "one batch per mesh+material";
        // Every instance of the batch is an item with that mesh and material.
        for (std::uint32_t k = b.firstInstance; k < b.firstInstance + b.instanceCount; ++k) {
            const glm::vec4 origin = queue.Instances()[k].model[3];
            const auto index = static_cast<std::size_t>(std::lround((origin.x + 1.0f) * 2.0f));
            EXPECT_EQ(order[index].first, b.mesh);
            EXPECT_EQ(order[index].second, b.material.colour);
        }
    }
    EXPECT_EQ(next, 6u);
}

TEST_F(RenderQueueTest, OpaqueBatchesAndTheirInstancesRunNearestFirst) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // The camera is at z = 10: a batch goes by its nearest instance, whatever the submission order.
    struct Case {
        engine::MeshId mesh;
        glm::vec4 colour;
        float z;
    };
    // Nearest instances are z = 5 for the red spheres, 1 for the blue boxes and -8 for the red
    // box, at distances 5, 9 and 18. The red sphere at z = -5 stays with its batch although both
    // blue boxes are nearer to the camera than it is.
    const std::vector<Case> items = {{sphere, red, -5}, {box, red, -8},  {box, blue, 1},
                                     {sphere, red, 3},  {box, blue, -2}, {sphere, red, 5}};
    for (const Case& c : items) frame.items.push_back(Item(c.mesh, {0, 0, c.z}, c.colour));
    queue.Build(frame, meshes);
    const auto& batches = queue.Opaque();
    ASSERT_EQ(batches.size(), 3u);
    const std::vector<std::pair<engine::MeshId, glm::vec4>> batchOrder = {
        {sphere, red}, {box, blue}, {box, red}};
    const std::vector<std::vector<float>> depths = {{5, 3, -5}, {1, -2}, {-8}};
    for (std::size_t b = 0; b < batches.size(); ++b) {
        EXPECT_EQ(batches[b].mesh, batchOrder[b].first) << "batch " << b;
        EXPECT_EQ(batches[b].material.colour, batchOrder[b].second) << "batch " << b;
        ASSERT_EQ(batches[b].instanceCount, depths[b].size()) << "batch " << b;
        for (std::uint32_t k = 0; k < batches[b].instanceCount; ++k) {
            EXPECT_EQ(queue.Instances()[batches[b].firstInstance + k].model[3].z, depths[b][k])
                << "batch " << b << " instance " << k;
        }
    }
}

TEST_F(RenderQueueTest, TransparentItemsAreSortedFarthestFirstAndNotBatched) {
    // Alpha below one sends an item to the transparent list; the third item has alpha 1 and stays
    // opaque. Blending depends on draw order, so the three others remain single draws even though
    // they share mesh and material. Their distances are 8, 15 and 11, which gives the order -5,
    // -1, 2.
    frame.items.push_back(Item(sphere, {0, 0, 2}, {1, 1, 1, 0.5f}));
    frame.items.push_back(Item(sphere, {0, 0, -5}, {1, 1, 1, 0.5f}));
    frame.items.push_back(Item(sphere, {0, 0, 0}, {1, 1, 1, 1.0f}));
    frame.items.push_back(Item(sphere, {0, 0, -1}, {1, 1, 1, 0.5f}));
    queue.Build(frame, meshes);
    ASSERT_EQ(queue.Opaque().size(), 1u);
    ASSERT_EQ(queue.Transparent().size(), 3u);
    std::vector<float> z;
    for (const auto& t : queue.Transparent()) {
        EXPECT_EQ(t.instanceCount, 1u);
        z.push_back(queue.Instances()[t.firstInstance].model[3].z);
    }
    EXPECT_EQ(z, (std::vector<float>{-5, -1, 2}));
}

TEST_F(RenderQueueTest, UnknownMeshesAreSkippedAndReportedOnce) {
    testing_support::LogCapture log;
    frame.items.push_back(Item(engine::MeshId{99}, {0, 0, 0}));
    frame.items.push_back(Item(engine::MeshId{99}, {1, 0, 0}));
    frame.items.push_back(Item(sphere, {0, 0, 0}));
    queue.Build(frame, meshes);
    // The second build separates two lifetimes: the invalid count starts afresh, giving 2 and not
    // 4, while the memory of reported ids survives, so the error is logged a single time.
    queue.Build(frame, meshes);
    EXPECT_EQ(queue.Invalid(), 2);
    EXPECT_EQ(queue.Visible(), 1);
    EXPECT_EQ(log->Texts(engine::LogLevel::Error),
              std::vector<std::string>{"<color=red>Renderer: draw item uses unknown mesh id 99</color>"});
}

TEST_F(RenderQueueTest, BlobShadowsLieUnderTheLowestPointOrOnTheGivenGround) {
    // The unit box centred at y = 2 has its lowest point at 1.5. Without a ground height the blob
    // lies right there at full strength; with the ground at 0 the caster is 1.5 units above its
    // blob, which fades and shrinks. Shadows come out in item order, so index 0 is the standing
    // box.
    DrawItem standing = Item(box, {0, 2, 0});
    standing.shadow = true;
    DrawItem jumping = Item(box, {3, 2, 0});
    jumping.shadow = true;
    jumping.shadowGround = 0.0f;
    DrawItem noShadow = Item(box, {-3, 2, 0});
    frame.items = {standing, jumping, noShadow};
    queue.Build(frame, meshes);
    ASSERT_EQ(queue.Shadows().size(), 2u);
    const auto& under = queue.Shadows()[0];
    const auto& below = queue.Shadows()[1];
    EXPECT_FLOAT_EQ(under.centre.y, 1.5f) << "the box's lowest point";
    EXPECT_FLOAT_EQ(under.strength, 1.0f);
    EXPECT_EQ(glm::vec2(under.centre.x, under.centre.z), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(below.centre.y, 0.0f);
    EXPECT_LT(below.strength, under.strength) << "a lifted caster's blob is fainter";
    EXPECT_LT(below.radii.x, under.radii.x) << "and smaller";
}

TEST_F(RenderQueueTest, RotatedCastersGetTheFootprintOfTheirRotatedBox) {
    DrawItem item = Item(box, {0, 0, 0});
    // The scale acts before the turn: half extents (1, 0.5, 0.5) become 0.5 along world x and 1
    // along world z. In radii, x belongs to world x and y to world z, hence the ratio of 2.
    item.model = glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}), {2.0f, 1.0f, 1.0f});
    item.shadow = true;
    frame.items = {item};
    queue.Build(frame, meshes);
    ASSERT_EQ(queue.Shadows().size(), 1u);
    const auto r = queue.Shadows()[0].radii;
    // Stretched along its own x, then turned a quarter: the long side lies along world z.
    EXPECT_NEAR(r.y / r.x, 2.0f, 1e-4f);
}

TEST_F(RenderQueueTest, ZeroScaleItemsKeepFiniteNormalMatrices) {
    // A scale of zero makes the model matrix singular, so a plain inverse transpose would divide
    // by a zero determinant and put infinities or NaN into the normals.
    frame.items.push_back(Item(sphere, {0, 0, 0}, {1, 0, 0, 1}, 0.0f));
    DrawItem mirrored = Item(box, {1, 0, 0});
    mirrored.model = glm::scale(mirrored.model, {-1, 1, 1});
    frame.items.push_back(mirrored);
    queue.Build(frame, meshes);
    ASSERT_EQ(queue.Instances().size(), 2u);
    for (const auto& instance : queue.Instances()) {
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                EXPECT_TRUE(std::isfinite(instance.normal[c][r]));
            }
        }
    }
    // A mirrored item keeps outward normals: +x in mesh space still maps to a normal along -x
    // (the surface that faced +x now faces -x), never flipped inward.
    const glm::mat3 n = queue.Instances()[1].normal;
    // Both signs are needed. For a scale of (-1, 1, 1) the cofactor matrix is diag(1, -1, -1);
    // used without the determinant's sign it would point normals inward and fail both checks.
    EXPECT_LT((n * glm::vec3(1, 0, 0)).x, 0.0f);
    EXPECT_GT((n * glm::vec3(0, 1, 0)).y, 0.0f);
}

TEST_F(RenderQueueTest, BillboardsAreCulledAndOrderedBackToFront) {
    for (float z : {-3.0f, 5.0f, 20.0f, 0.0f, -8.0f}) {
        engine::Billboard b;
        b.position = {0, 0, z};
        b.size = 0.5f;
        frame.billboards.push_back(b);
    }
    queue.Build(frame, meshes);
    EXPECT_EQ(queue.CulledBillboards(), 1) << "the one behind the camera";
    std::vector<float> z;
    // The order holds indices into frame.billboards, so that vector has to stay unchanged between
    // Build() and drawing.
    for (auto i : queue.BillboardOrder()) {
        z.push_back(frame.billboards[i].position.z);
    }
    EXPECT_EQ(z, (std::vector<float>{-8, -3, 0, 5}));
}

TEST_F(RenderQueueTest, ItemsSmallOnScreenAreDrawnWithACoarserLevelOfTheirMesh) {
    // 1000 pixels high: the sphere at z = 5 is ~190 pixels per unit, at z = -40 about 17.
    const auto triangles = [&](engine::MeshId id) { return meshes.Mesh(id).indices.size(); };
    struct Case {
        std::string name;
        std::vector<glm::vec3> positions;
        int pictureHeight;
        std::vector<bool> fullDetail;  // per batch, nearest first
    };
    const std::vector<Case> cases = {
        {"near", {{0, 0, 5}}, 1000, {true}},
        {"far", {{0, 0, -40}}, 1000, {false}},
        {"near and far split into two batches", {{0, 0, -40}, {0, 0, 5}}, 1000, {true, false}},
        {"reaching the camera's plane", {{0, 0, 9.8f}}, 1000, {true}},
        {"no picture size", {{0, 0, -40}}, 0, {true}},
        {"a larger picture keeps more detail", {{0, 0, -40}}, 16000, {true}},
    };
    for (const Case& c : cases) {
        frame.items.clear();
        for (const glm::vec3& p : c.positions) frame.items.push_back(Item(sphere, p));
        queue.Build(frame, meshes, c.pictureHeight);
        ASSERT_EQ(queue.Opaque().size(), c.fullDetail.size()) << c.name;
        for (std::size_t b = 0; b < c.fullDetail.size(); ++b) {
            const auto drawn = queue.Opaque()[b].mesh;
            // A changed id means a coarser level was chosen. Levels have their own mesh ids, which
            // is why near and far spheres of one material end up in separate batches.
            EXPECT_EQ(drawn == sphere, c.fullDetail[b]) << c.name << ", batch " << b;
            EXPECT_LE(triangles(drawn), triangles(sphere)) << c.name;
        }
    }

    // Culling and blob shadows still go by the item's own mesh; a transparent item gets its level too.
    frame.items.clear();
    frame.items.push_back(Item(sphere, {0, 0, -40}, {1, 1, 1, 0.5f}));
    frame.items.back().shadow = true;
    queue.Build(frame, meshes, 1000);
    ASSERT_EQ(queue.Transparent().size(), 1u);
    EXPECT_NE(queue.Transparent()[0].mesh, sphere);
    ASSERT_EQ(queue.Shadows().size(), 1u);
    // The sphere's own lowest point, 0 - 0.5, and not that of the coarser mesh.
    EXPECT_FLOAT_EQ(queue.Shadows()[0].centre.y, -0.5f);

    // An orthographic view sizes items up by the projection alone.
    frame.camera.projection = glm::ortho(-40.0f, 40.0f, -40.0f, 40.0f, 0.1f, 100.0f);
    frame.items.clear();
    frame.items.push_back(Item(sphere, {0, 0, 0}));
    queue.Build(frame, meshes, 1000);
    // That is 12.5 pixels per unit, fewer than the 17 at which the perspective view already
    // dropped detail; the distance of 10 to the camera plays no part.
    EXPECT_NE(queue.Opaque()[0].mesh, sphere) << "80 units across 1000 pixels";
}

TEST_F(RenderQueueTest, RebuildingForgetsThePreviousFrame) {
    frame.items.push_back(Item(sphere, {0, 0, 0}));
    frame.items.back().shadow = true;
    queue.Build(frame, meshes);
    frame.items.clear();
    // An empty frame must clear the batches, instances, shadows and counts of the build before it,
    // since one queue is reused from frame to frame.
    queue.Build(frame, meshes);
    EXPECT_TRUE(queue.Opaque().empty());
    EXPECT_TRUE(queue.Instances().empty());
    EXPECT_TRUE(queue.Shadows().empty());
    EXPECT_EQ(queue.Visible(), 0);
}

}  // namespace
