#include <gtest/gtest.h>

#include <fstream>

#include "engine/di/Container.h"
#include "framework/Analytics/AnalyticsWrapper.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

TEST(AnalyticsWrapper, SendsOneTextParameterPerEntryInOrder) {
    testing_support::TempDir data;
    engine::di::Container container;
    container.BindInstance(std::make_shared<sdk::firebase::FirebaseAnalytics>(data.Path() / "outbox.jsonl"));
    container.Bind<IAnalyticsWrapper>().To<AnalyticsWrapper>().AsSingle();
    container.Resolve<IAnalyticsWrapper>()->SendEvent(
        "ab_test_config_applied",
        {{"config_name", "levels_order"}, {"ab_test_name", "order"}, {"variant", "7"}});

    std::ifstream in(data.Path() / "outbox.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"event":"ab_test_config_applied","parameters":{"config_name":"levels_order",)"
                    R"("ab_test_name":"order","variant":"7"}})")
        << "texts stay texts, in the order given";
}

TEST(AnalyticsWrapper, WithoutTheServiceSendingFails) {
    AnalyticsWrapper wrapper;
    EXPECT_THROW(wrapper.SendEvent("e", {}), std::logic_error);
}
