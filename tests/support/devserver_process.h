#pragma once
// Starts the local API host (tools/devserver) on a free loopback port for a test, talks to its control
// endpoints and stops it again. Header-only; needs libcurl and nlohmann-json (both come with cafe_runtime).
// A test program that uses it should depend on the target cafe_devserver.
//
//   testsupport::DevServer srv;                        // spawned and listening
//   srv.setRoute("/api_v1/get_max.php", {{"status", 500}});
//   ... request srv.url("/api_v1/get_max.php") ...
//   auto reqs = srv.requests();                        // [{method, path, query, params, form, body, seq}]
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class DevServer {
  public:
    // binary: the built cafe_devserver (by default the one of this build tree).
    explicit DevServer(std::vector<std::string> extraArgs = {}, std::string binary = defaultBinary()) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        std::vector<std::string> args = {binary, "--host", "127.0.0.1", "--port", "0", "--exit-on-stdin-eof"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];  // closing it ends the server, even if this process dies
        if (rc != 0) {
            ::close(out[0]);
            ::close(stdin_);
            pid_ = -1;
            throw std::runtime_error("cannot start " + binary);
        }
        const std::string line = readLine(out[0], 10000);
        ::close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.rfind("listening ", 0) != 0 || colon == std::string::npos) {
            stop();
            throw std::runtime_error("the API host did not start: \"" + line + "\"");
        }
        base_ = line.substr(10);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~DevServer() { stop(); }
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    static std::string defaultBinary() {
#ifdef CAFE_DEVSERVER_PATH
        return CAFE_DEVSERVER_PATH;
#else
        return std::string(CAFE_BINARY_DIR) + "/tools/devserver/cafe_devserver";
#endif
    }

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }  // for the host settings
    std::string url(const std::string& path = "/") const { return base_ + path; }

    // Replaces the reply of one path (see tools/devserver/main.cpp for the fields of a route).
    void setRoute(const std::string& path, const nlohmann::json& route) { configure({{"routes", {{path, route}}}}); }
    void configure(const nlohmann::json& config) { call("POST", "/__config", config.dump()); }
    void resetConfig() { call("DELETE", "/__config"); }
    nlohmann::json requests() { return nlohmann::json::parse(call("GET", "/__requests")); }
    // The recorded requests for one path, in the order they came.
    std::vector<nlohmann::json> requestsTo(const std::string& path) {
        std::vector<nlohmann::json> out;
        for (auto& r : requests())
            if (r.value("path", "") == path) out.push_back(r);
        return out;
    }
    void clearRequests() { call("DELETE", "/__requests"); }
    // The save-data transfer scripts (tools/devserver/ikou.h): their saves and failure modes.
    nlohmann::json ikouState() { return nlohmann::json::parse(call("GET", "/__ikou")); }
    void ikou(const nlohmann::json& control) { call("POST", "/__ikou", control.dump()); }
    void resetIkou() { call("DELETE", "/__ikou"); }
    // The ad configuration and store-review replies by mode (docs/SERVICES.md, "The local API host").
    void ads(const nlohmann::json& control) { call("POST", "/__ads", control.dump()); }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (stdin_ >= 0) {
            ::close(stdin_);
            stdin_ = -1;
        }
    }

  private:
    static std::string readLine(int fd, int timeoutMs) {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }

    static size_t collect(char* data, size_t size, size_t n, void* user) {
        static_cast<std::string*>(user)->append(data, size * n);
        return size * n;
    }

    // A blocking control call; throws when the server does not answer 200.
    std::string call(const std::string& method, const std::string& path, const std::string& body = "") {
        CURL* c = curl_easy_init();
        if (!c) throw std::runtime_error("curl_easy_init failed");
        std::string reply;
        const std::string u = url(path);
        curl_easy_setopt(c, CURLOPT_URL, u.c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DevServer::collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        if (method == "POST") {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        }
        const CURLcode rc = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        if (rc != CURLE_OK || status != 200)
            throw std::runtime_error(method + " " + path + " failed: " + curl_easy_strerror(rc) + " " + reply);
        return reply;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
    std::string base_;
};

}  // namespace testsupport
