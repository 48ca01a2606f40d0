/*
 * Checks a persistent queue of analytics records: appending to files in a folder, uploading in
 * order, retrying, and picking up again after a restart or a kill. Most tests open an Outbox on a
 * temporary folder, append, and then either read the pending records or wait for delivery to a
 * local HTTP receiver. Restarts are played by destroying one Outbox and opening another on the
 * same folder, so the files are the only state the two share. The shapers send nothing but record
 * ids, which lets a test compare the ids returned by Append with those received.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include <httplib.h>

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "tests/support/TestSupport.h"

using namespace sdk::analytics;

namespace {

/// A loopback receiver that answers `failFirst` requests with 503, then stores every record id it gets.
class Receiver {
public:
    // Refused requests count too. With `failFirst` 3, fetch_add returns 0, 1 and 2 for the refused
    // ones and 3 for the fourth, which is the first to be stored.
    explicit Receiver(int failFirst = 0) : failFirst(failFirst) {
        server.Post(R"(/batch/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            if (requests.fetch_add(1) < this->failFirst) {
                response.status = 503;
                return;
            }
            const auto body = nlohmann::json::parse(request.body);
            // The handler runs on the server's threads while the test may be reading, so `ids` is
            // touched only under the mutex.
            std::lock_guard lock(mutex);
            for (const auto& id : body.at("ids")) ids.push_back(id.get<std::string>());
            response.status = 204;
        });
        // Binding before the thread starts makes the port known at once. The constructor then
        // waits until the server runs, so a test can't send too early.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Receiver() {
        // Stopping makes the listen call return. Without it join would wait forever, and
        // destroying a thread that is still joinable ends the process.
        server.stop();
        thread.join();
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<std::string> Ids() const {
        std::lock_guard lock(mutex);
        return ids;
    }
    int Requests() const { return requests.load(); }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    int failFirst;
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    std::vector<std::string> ids;
};

/// A shaper that sends the ids of one service's records in one request.
BatchShaper IdsShaper(const std::string& service) {
    // The service name is captured by value because the returned function outlives this call.
    return [service](const std::vector<OutboxRecord>& records, const std::string&) {
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& r : records) ids.push_back(r.id);
        // Two records of service "a" become a single POST to /batch/a with the body
        // {"ids":[first,second]}.
        return std::vector<UploadRequest>{{"/batch/" + service, nlohmann::json{{"ids", ids}}.dump(), {}}};
    };
}

OutboxSettings Settings(const std::filesystem::path& folder, const std::string& endpoint = {}) {
    OutboxSettings settings;
    settings.folder = folder;
    settings.endpoint = endpoint;
    settings.shapers = {{"a", IdsShaper("a")}, {"b", IdsShaper("b")}};
    // Short delays let several retries fit easily into the ten seconds the tests wait for
    // delivery.
    settings.firstRetry = std::chrono::milliseconds(20);
    settings.maxRetry = std::chrono::milliseconds(80);
    return settings;
}

std::vector<std::string> IdsOf(const std::vector<OutboxRecord>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records) ids.push_back(r.id);
    return ids;
}

}  // namespace

TEST(Outbox, RecordsOutliveTheProcessWithIdsThatNeverRepeat) {
    testing_support::TempDir data;
    std::vector<std::string> ids;
    std::string installation;
    {
        Outbox outbox(Settings(data.Path()));
        installation = outbox.InstallationId();
        ids.push_back(outbox.Append("a", {{"n", 1}}));
        ids.push_back(outbox.Append("b", {{"n", 2}}));
    }
    // A kill right after an append: the child never runs a destructor or a flush.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Allocated and not deleted on purpose: SIGKILL can't be caught, so the record survives
        // only if Append itself has already handed it to the system.
        auto* outbox = new Outbox(Settings(data.Path()));
        outbox->Append("a", {{"n", 3}});
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Makes sure the child died from a signal; a normal exit would not test the kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    Outbox outbox(Settings(data.Path()));
    EXPECT_EQ(outbox.InstallationId(), installation) << "one installation id per data folder";
    ids.push_back(outbox.Append("a", {{"n", 4}}));
    const auto pending = outbox.PendingRecords();
    // Two records come from the first run, one from the killed child and one from this run.
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[2].body, (nlohmann::ordered_json{{"n", 3}})) << "the killed run's record is kept";
    EXPECT_EQ(pending[0].id, installation + "-1");
    EXPECT_EQ(pending[3].id, installation + "-4") << "numbering goes on after the killed run";
    // The child's id never reached this process, so `ids` holds three entries and its index 2
    // belongs to the fourth record.
    EXPECT_EQ(IdsOf(pending)[3], ids[2]);
    EXPECT_EQ(pending[1].service, "b");
}

TEST(Outbox, UploadsInOrderAndDeliveredRecordsAreNotSentAgain) {
    testing_support::TempDir data;
    Receiver receiver;
    std::vector<std::string> ids;
    {
        Outbox outbox(Settings(data.Path(), receiver.Endpoint()));
        // The services alternate a, b, a, b, a. As a request path names one service, the order at
        // the receiver also shows that records of different services are not regrouped.
        for (int i = 0; i < 5; ++i) ids.push_back(outbox.Append(i % 2 == 0 ? "a" : "b", {{"i", i}}));
        ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
        EXPECT_TRUE(outbox.PendingRecords().empty());
        // Appended after the queue has run empty, to check that the uploader wakes up for new
        // work.
        ids.push_back(outbox.Append("a", {{"i", 5}}));
        ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
    }
    Outbox restarted(Settings(data.Path(), receiver.Endpoint()));
    EXPECT_TRUE(restarted.PendingRecords().empty());
    // Gives a wrongly kept record the chance to go out again; the exact comparison below would
    // show it as a duplicate.
    restarted.Flush();
    EXPECT_EQ(receiver.Ids(), ids) << "each record once, in the order appended";
}

TEST(Outbox, AFailingEndpointIsRetriedWithBackOffUntilEverythingArrives) {
    testing_support::TempDir data;
    Receiver receiver(3);
    Outbox outbox(Settings(data.Path(), receiver.Endpoint()));
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(outbox.Append("a", {{"i", i}}));
    ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
    // Three refusals mean at least three failed uploads. The receiver stores nothing from a
    // refused request, so the ids still arrive once each.
    EXPECT_GE(outbox.Stats().failedUploads, 3u);
    EXPECT_EQ(receiver.Ids(), ids);
}

TEST(Outbox, RecordsWaitWhileNoEndpointAnswersAndGoWithTheNextRun) {
    testing_support::TempDir data;
    std::vector<std::string> ids;
    {
        // Nothing listens on port 1; closing does not wait out the back-off.
        Outbox outbox(Settings(data.Path(), "http://127.0.0.1:1"));
        ids.push_back(outbox.Append("a", {}));
        ids.push_back(outbox.Append("b", {}));
    }
    Receiver receiver;
    Outbox outbox(Settings(data.Path(), receiver.Endpoint()));
    ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
    EXPECT_EQ(receiver.Ids(), ids);
}

TEST(Outbox, ALineCutShortIsPassedOverAndTheRestIsKept) {
    testing_support::TempDir data;
    {
        Outbox outbox(Settings(data.Path()));
        outbox.Append("a", {{"n", 1}});
    }
    std::filesystem::path segment;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        if (entry.path().extension() == ".jsonl") segment = entry.path();
    ASSERT_FALSE(segment.empty());
    // Adds a fragment without closing braces or a newline. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before the outbox opens it.
    std::ofstream(segment, std::ios::app) << R"({"id":"x-2","seq":2,"serv)";

    Receiver receiver;
    Outbox outbox(Settings(data.Path(), receiver.Endpoint()));
    // The file now ends in the middle of a line, yet this record has to arrive whole and not be
    // glued to the fragment.
    const auto id = outbox.Append("a", {{"n", 3}});
    ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
    ASSERT_EQ(receiver.Ids().size(), 2u);
    EXPECT_EQ(receiver.Ids()[1], id);
    EXPECT_EQ(outbox.Stats().skippedMalformed, 1u);
}

TEST(Outbox, AKillBetweenSwitchingSegmentsAndSavingTheStateResendsNothing) {
    // What a kill leaves there: the delivered segment still named by the state, and the next one begun.
    testing_support::TempDir data;
    const std::string delivered = R"({"id":"inst-1","seq":1,"service":"a","time":1,"body":{}})"
                                  "\n";
    // A fixed installation id makes the ids predictable: the next record must be "inst-3".
    std::ofstream(data.Path() / "analytics_installation_id") << "inst";
    std::ofstream(data.Path() / "analytics_outbox.0.jsonl") << delivered;
    std::ofstream(data.Path() / "analytics_outbox.1.jsonl")
        << R"({"id":"inst-2","seq":2,"service":"b","time":2,"body":{}})"
        << "\n";
    // The offset is the full length of the line with its newline, so the state points at the end
    // of segment 0. Its lastSeq is 1, although segment 1 already holds number 2.
    std::ofstream(data.Path() / "analytics_outbox.state")
        << R"({"segment":0,"offset":)" << delivered.size() << R"(,"lastSeq":1})";

    Receiver receiver;
    Outbox outbox(Settings(data.Path(), receiver.Endpoint()));
    EXPECT_EQ(IdsOf(outbox.PendingRecords()), std::vector<std::string>{"inst-2"});
    // Continuing from the saved lastSeq would give "inst-2" a second time; the number has to take
    // the records in segment 1 into account.
    const auto id = outbox.Append("a", {});
    EXPECT_EQ(id, "inst-3");
    ASSERT_TRUE(outbox.WaitUntilDelivered(std::chrono::seconds(10)));
    EXPECT_EQ(receiver.Ids(), (std::vector<std::string>{"inst-2", "inst-3"}));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics_outbox.0.jsonl"))
        << "the delivered segment goes";
}

TEST(Outbox, ConcurrentAppendsStayWholeRecordsWithDistinctIds) {
    testing_support::TempDir data;
    Outbox outbox(Settings(data.Path()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&outbox, t] {
            for (int i = 0; i < 50; ++i) outbox.Append("a", {{"thread", t}, {"i", i}});
        });
    for (auto& thread : threads) thread.join();
    // Read after all threads have joined: 4 threads with 50 appends each make 200 records. The set
    // below drops repeated ids, so its size falls short if two are equal.
    const auto ids = IdsOf(outbox.PendingRecords());
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 200u);
}

TEST(Outbox, AFolderThatCannotBeWrittenFailsEachAppendLoudly) {
    testing_support::TempDir data;
    // Opening on a missing folder must not throw; the error belongs to the append. Flush must then
    // return normally, since an exception would fail the test.
    Outbox outbox(Settings(data.Path() / "missing-folder"));
    EXPECT_THROW(outbox.Append("a", {}), std::system_error);
    outbox.Flush();
}
