/*
 * Checks that the wrapper turns name and text pairs into one Firebase event, read back from the
 * outbox, and that it refuses to send when no service was injected.
 */
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "framework/Analytics/AnalyticsWrapper.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

TEST(AnalyticsWrapper, SendsOneTextParameterPerEntryInOrder) {
    testing_support::TempDir data;
    engine::di::Container container;
    auto outbox =
        std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    container.BindInstance(std::make_shared<sdk::firebase::FirebaseAnalytics>(outbox));
    container.Bind<IAnalyticsWrapper>().To<AnalyticsWrapper>().AsSingle();
    // The variant "7" looks like a number but must stay a JSON text. The names are not in
    // alphabetical order, so the dumped text would reveal sorting.
    container.Resolve<IAnalyticsWrapper>()->SendEvent(
        "ab_test_config_applied",
        {{"config_name", "levels_order"}, {"ab_test_name", "order"}, {"variant", "7"}});

    const auto records = outbox->PendingRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].body.dump(),
              R"({"kind":"event","name":"ab_test_config_applied","params":{"config_name":)"
              R"("levels_order","ab_test_name":"order","variant":"7"}})")
        << "texts stay texts, in the order given";
}

TEST(AnalyticsWrapper, WithoutTheServiceSendingFails) {
    // Built directly and not through a container, so its service is never filled in. Sending
    // throws even with an empty parameter list.
    AnalyticsWrapper wrapper;
    EXPECT_THROW(wrapper.SendEvent("e", {}), std::logic_error);
}
