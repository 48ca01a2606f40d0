// analytics-collector: a local stand-in for the analytics services' collection endpoints, for development.
//   analytics-collector --db FILE --port N     serves the batches of the game's analytics outbox on loopback
//   analytics-collector --db FILE --report     prints what was collected
#include <CLI/CLI.hpp>

#include <csignal>
#include <fstream>
#include <iostream>

#include <httplib.h>

#include "tools/analytics-collector/CollectorStore.h"

namespace {

httplib::Server* running = nullptr;

void Stop(int) {
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    std::string db;
    int port = 8787;
    std::string host = "127.0.0.1";
    bool report = false;
    std::string conversionData;
    CLI::App cli{"Collects the game's analytics batches in an SQLite file and reports on them."};
    cli.add_option("--db", db, "the SQLite database file")->required();
    cli.add_option("--port", port, "port to listen on (loopback; 0: any free port, printed)")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--host", host, "address to listen on (default 127.0.0.1; only loopback is meant)");
    cli.add_flag("--report", report, "print the report of the database and exit");
    cli.add_option("--conversion-data", conversionData,
                   "JSON file of AppsFlyer conversion data answered to each installation's first launch")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);

    try {
        tools::collector::CollectorStore store(db);
        if (report) {
            std::cout << store.Report();
            return 0;
        }
        httplib::Server server;
        // Only SO_REUSEADDR: the library's default SO_REUSEPORT lets a second collector share the port and
        // take part of the batches into its own database without a word.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        // Batches are small; anything larger is no batch of ours.
        server.set_payload_max_length(8 * 1024 * 1024);
        const auto collect = [&store](const httplib::Request& request, httplib::Response& response) {
            try {
                const auto records = tools::collector::CollectorStore::Parse(request.path, request.body);
                const auto added = store.Store(records);
                std::cout << "collected " << added << " new of " << records.size() << " records at "
                          << request.path << std::endl;
                response.status = 204;
            } catch (const tools::collector::BadBatch& error) {
                std::cout << "refused a batch at " << request.path << ": " << error.what() << std::endl;
                response.status = 400;
                response.set_content(error.what(), "text/plain");
            } catch (const std::exception& error) {
                std::cerr << "analytics-collector: " << error.what() << std::endl;
                response.status = 500;
            }
        };
        server.Post("/mp/collect", collect);
        server.Post(R"(/inappevent/[^/]+)", collect);
        server.Post(R"(/[^/]+/activities)", collect);
        std::string conversion;
        if (!conversionData.empty()) {
            std::ifstream in(conversionData);
            conversion.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!nlohmann::json::accept(conversion)) {
                std::cerr << "analytics-collector: " << conversionData << " is no JSON\n";
                return 2;
            }
        }
        // The attribution an AppsFlyer first launch asks for; without a file the install is organic.
        server.Get(R"(/install_data/v4\.0/[^/]+)",
                   [&conversion](const httplib::Request& request, httplib::Response& response) {
                       std::cout << "answered the conversion data of " << request.get_param_value("device_id")
                                 << std::endl;
                       response.set_content(conversion.empty() ? R"({"af_status":"Organic"})" : conversion,
                                            "application/json");
                   });
        server.Get("/health", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        running = &server;
        std::signal(SIGINT, Stop);
        std::signal(SIGTERM, Stop);
        // Port 0: any free port, named in the line below (scripts and tests read it from there).
        if (port == 0) {
            port = server.bind_to_any_port(host);
        } else if (!server.bind_to_port(host, port)) {
            port = -1;
        }
        if (port < 0) {
            std::cerr << "analytics-collector: cannot listen on " << host << "\n";
            return 1;
        }
        std::cout << "analytics-collector: listening on http://" << host << ":" << port << " into " << db
                  << std::endl;
        server.listen_after_bind();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
