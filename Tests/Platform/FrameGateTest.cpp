/*
 * Tests the gate that holds the game at a frame until an outside driver lets it go on. A socket
 * pair joins the two sides: the gate sends the frame count as eight bytes and waits for one byte
 * in reply. The gate finds its socket through an environment variable, which must therefore be set
 * before FromEnvironment is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

#include "Platform/FrameGate.h"

namespace
{
// Sets ORBRISK_FRAME_GATE_FD for one test and restores it after.
class GateVariable
{
public:
    explicit GateVariable(const std::string& value) { setenv("ORBRISK_FRAME_GATE_FD", value.c_str(), 1); }
    ~GateVariable() { unsetenv("ORBRISK_FRAME_GATE_FD"); }
};
}  // namespace

TEST(FrameGate, ReportsTheFramesDrawnWaitsForTheGoAndOpensWhenTheDriverGoes)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    GateVariable variable(std::to_string(ends[0]));
    std::unique_ptr<FrameGate> gate = FrameGate::FromEnvironment();
    ASSERT_NE(gate, nullptr);

    std::uint64_t reported = 0;
    // Pass blocks until the reply comes, so the driver needs a thread of its own. The count is
    // above 32 bits, so a truncated one would be noticed.
    std::thread driver([&] {
        ASSERT_EQ(recv(ends[1], &reported, sizeof reported, MSG_WAITALL), static_cast<ssize_t>(sizeof reported));
        const char go = 1;
        ASSERT_EQ(send(ends[1], &go, 1, 0), 1);
    });
    EXPECT_TRUE(gate->Pass(1234567890123ULL));
    // Joining first makes it valid to read what the thread wrote.
    driver.join();
    EXPECT_EQ(reported, 1234567890123ULL);

    // The driver gone: the game is told so instead of waiting for ever.
    close(ends[1]);
    EXPECT_FALSE(gate->Pass(2));
}

TEST(FrameGate, OnlyAnOpenSocketNamedByTheSwitchMakesAGate)
{
    unsetenv("ORBRISK_FRAME_GATE_FD");
    EXPECT_EQ(FrameGate::FromEnvironment(), nullptr) << "unset";

    // An open descriptor that is no socket: being open is not enough to make a gate.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string fileFd = std::to_string(fileno(file));
    for (const std::string& value : {std::string(""), std::string("abc"), std::string("12x"), std::string("1"),
                                     std::string("-5"), std::string("999"), fileFd})
    {
        GateVariable variable(value);
        EXPECT_EQ(FrameGate::FromEnvironment(), nullptr) << "'" << value << "'";
    }
    std::fclose(file);
}
