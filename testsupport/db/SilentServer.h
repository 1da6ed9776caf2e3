#pragma once

#include <QString>

namespace trv::test {

/// A server on 127.0.0.1 that takes every connection and never says a word, as a database server that hangs does:
/// the system completes the connections (they wait in the listening socket's queue) and nothing ever reads or
/// answers them. Loopback only; the port is chosen by the system. The destructor closes it.
class SilentServer final {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return m_port > 0; }
    int port() const { return m_port; }
    /// A PostgreSQL connection string naming this server.
    QString connectionString() const;

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace trv::test
