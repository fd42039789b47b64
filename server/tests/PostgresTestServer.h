// A throw-away PostgreSQL server for the leaderboard's tests: initdb into a temporary folder,
// started on a free loopback port with its Unix socket in that folder, stopped and removed
// with the object. When the machine runs tests as root the server runs as the postgres user,
// which PostgreSQL insists on.
#pragma once

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::server::testkit {

inline const std::filesystem::path kPostgresBin = "/usr/lib/postgresql/15/bin";

// Empty when the tests can start a server here, else why not.
inline std::string PostgresMissing() {
    if (!std::filesystem::exists(kPostgresBin / "initdb") || !std::filesystem::exists(kPostgresBin / "pg_ctl"))
        return "PostgreSQL 15 server programs not found in " + kPostgresBin.string() + " (./setup.sh installs them)";
    if (geteuid() == 0 && !getpwnam("postgres")) return "running as root and there is no postgres user to run PostgreSQL";
    return {};
}

inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(addr.sin_port);
}

class PostgresTestServer {
public:
    PostgresTestServer() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zellora-pg-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        root_ = tmpl;
        if (geteuid() == 0) {
            const passwd* pg = getpwnam("postgres");
            if (!pg || chown(root_.c_str(), pg->pw_uid, pg->pw_gid) != 0)
                throw std::runtime_error("cannot hand " + root_.string() + " to the postgres user");
            asPostgres_ = "setpriv --reuid=postgres --regid=postgres --init-groups ";
        }
        Run(asPostgres_ + (kPostgresBin / "initdb").string() + " -D " + Data() +
            " -U zellora --auth=trust -E UTF8 --locale=C.UTF-8 -N >" + (root_ / "initdb.log").string() + " 2>&1");
        for (int attempt = 0;; ++attempt) {
            port_ = FreeLoopbackPort();
            if (Ctl("start -w -t 60", true)) break;
            if (attempt == 4) throw std::runtime_error("PostgreSQL did not start; see " + (root_ / "server.log").string());
        }
    }
    ~PostgresTestServer() {
        Ctl("stop -m immediate -w", false);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& db) const {
        return "postgresql://zellora@127.0.0.1:" + std::to_string(port_) + "/" + db;
    }

    // A new empty database on this server; its connection string.
    std::string FreshDatabase() {
        const std::string name = "scores" + std::to_string(++databases_);
        Sql(Url("postgres"), "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
        return Url(name);
    }

    // Runs `sql` on the database `url` names; the first column of its rows.
    static std::vector<std::string> Sql(const std::string& url, const std::string& sql) {
        PGconn* c = PQconnectdb(url.c_str());
        PGresult* r = PQexec(c, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const std::string error = PQerrorMessage(c);
        std::vector<std::string> column;
        for (int i = 0; ok && PQnfields(r) > 0 && i < PQntuples(r); ++i) column.emplace_back(PQgetvalue(r, i, 0));
        PQclear(r);
        PQfinish(c);
        if (!ok) throw std::runtime_error(sql + ": " + error);
        return column;
    }

    // Like an operator restarting the database: connections are cut, then it comes back.
    void Stop() { Ctl("stop -m fast -w", false); }
    void Start() {
        if (!Ctl("start -w -t 60", true)) throw std::runtime_error("PostgreSQL did not come back");
    }

private:
    std::string Data() const { return (root_ / "data").string(); }
    static void Run(const std::string& command) {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
    bool Ctl(const std::string& what, bool withOptions) const {
        std::string cmd = asPostgres_ + (kPostgresBin / "pg_ctl").string() + " -D " + Data() + " -l " +
                          (root_ / "server.log").string();
        if (withOptions)
            cmd += " -o \"-p " + std::to_string(port_) + " -k " + root_.string() +
                   " -h 127.0.0.1 -c fsync=off -c shared_buffers=16MB -c max_connections=60\"";
        cmd += " " + what + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    std::filesystem::path root_;
    std::string asPostgres_;
    int port_ = 0;
    int databases_ = 0;
};

// One server for the whole test program, started by the first test that asks.
inline PostgresTestServer& SharedPostgres() {
    static PostgresTestServer server;
    return server;
}

}  // namespace zel::server::testkit
