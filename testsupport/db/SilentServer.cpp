/*
 * Opens a loopback TCP socket that listens but has no accept or read, so clients complete their
 * connections and then wait unanswered. The port the system chose is kept for the connection
 * string.
 */
#include "testsupport/db/SilentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trv::test {

SilentServer::SilentServer() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets bind take any free port; getsockname below reads the chosen one back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // A failure at any step returns with m_port still 0, so listening() reports false; the
    // destructor still closes the socket.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 64) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (m_socket >= 0)
        ::close(m_socket);
}

QString SilentServer::connectionString() const {
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=tickets user=office").arg(m_port);
}

} // namespace trv::test
