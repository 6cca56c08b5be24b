// Packets, data blocks, the link key and the exchanges of the serial link.

#include "DeviceFixture.h"

#include "device/Protocol.h"
#include "device/SerialLink.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

// The unscrambled fourth byte of a wire packet: the checksum as sent.
Byte wireChecksum(const Packet &p, Byte key)
{
    // Bit 4 of byte 0 holds the top bit of byte 3. Putting it back and XORing with the key gives
    // the checksum as sent.
    const Byte b3 = static_cast<Byte>(p[3] | ((p[0] & 0x10) ? 0x80 : 0));
    return static_cast<Byte>(b3 ^ key);
}

} // namespace

// The hand-worked sum 0xDF is 0x88 + 0x02 + 0x55: byte 0 plus both parameters.
TEST(Packet, ServiceCommandLayoutOnTheWire)
{
    // Code 8, p1 = 2, p2 = 0x55 under the fixed key, worked out by hand:
    // b0 0x88, sum 0xDF; b2 and b3 carry their top bits in byte 0.
    EXPECT_EQ(buildPacket(8, 2, 0x55, FixedLinkKey), (Packet{0xB8, 0x68, 0x18, 0x35}));

    for (const Byte key : {Byte(0x00), Byte(0x5C), Byte(0x6A), Byte(0xA3), Byte(0xFF)}) {
        SCOPED_TRACE(int(key));
        const Packet p = buildPacket(8, 2, 0x55, key);
        // Masking with 0x8F drops bits 4–6, which hold the other bytes' top bits and vary with the
        // key. What remains is the top bit and code 8.
        EXPECT_EQ(p[0] & 0x8F, 0x88);
        // Bytes 1–3 always leave their top bit clear under every key tried.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(p[i] & 0x80, 0) << "byte " << i;
        // Once unscrambled, the checksum is the same 0xDF under every key.
        EXPECT_EQ(wireChecksum(p, key), 0xDF);
        EXPECT_EQ(decodePacket(p, key), (PacketFields{8, 2, 0x55}));
    }
}

TEST(Packet, KeyExchangeTravelsUnderTheFixedKey)
{
    // Code 9 packets ignore the key passed in: all 256 keys give the packet built with
    // FixedLinkKey.
    for (int key = 0; key < 256; ++key)
        ASSERT_EQ(buildPacket(9, 0x12, 0xF0, Byte(key)), buildPacket(9, 0x12, 0xF0, FixedLinkKey));
    // A reply with bits 0 and 3 set in byte 0 decodes whatever the link key.
    const Packet reply = buildPacket(9, 0x34, 0x56, FixedLinkKey);
    EXPECT_EQ(decodePacket(reply, 0x00), (PacketFields{9, 0x34, 0x56}));
    EXPECT_EQ(decodePacket(reply, 0xC3), (PacketFields{9, 0x34, 0x56}));
    // Any other code needs the key it was built with.
    EXPECT_FALSE(decodePacket(buildPacket(2, 0x34, 0x56, 0x11), 0x12));
}

TEST(Packet, EverySingleBitErrorIsRejected)
{
    // Flipping any of bits 0 to 6 in each of the four bytes (28 flips per packet, across 4 codes
    // and 3 keys) must make decoding fail outright, not merely change the fields.
    for (const Byte code : {Byte(0), Byte(3), Byte(7), Byte(8)}) {
        for (const Byte key : {Byte(0x6A), Byte(0x01), Byte(0xEE)}) {
            const Packet good = buildPacket(code, 0xA5, 0x3C, key);
            for (int byte = 0; byte < 4; ++byte) {
                for (int bit = 0; bit < 7; ++bit) {
                    Packet bad = good;
                    bad[byte] ^= Byte(1 << bit);
                    const auto decoded = decodePacket(bad, key);
                    EXPECT_FALSE(decoded && *decoded == (PacketFields{code, 0xA5, 0x3C}))
                        << "code " << int(code) << " byte " << byte << " bit " << bit;
                    EXPECT_FALSE(decoded) << "code " << int(code) << " byte " << byte << " bit " << bit;
                }
            }
        }
    }
}

TEST(DataBlock, KeyStreamAlternatesAndComesBack)
{
    // On a zeroed block the stream shows itself: even bytes carry the start key and odd bytes
    // nextBlockKey of it, through byte 65. The key variable passed in comes back unchanged.
    for (int start = 0; start < 256; ++start) {
        Byte key = Byte(start);
        DataBlock block{};
        applyKeyStream(block, key);
        ASSERT_EQ(key, start);
        ASSERT_EQ(block[0], start);
        ASSERT_EQ(block[1], nextBlockKey(Byte(start)));
        ASSERT_EQ(block[2], start);
        ASSERT_EQ(block[65], nextBlockKey(Byte(start)));
    }
    // Applying the stream twice gives the bytes back.
    BlockWordsArray words{};
    for (int i = 0; i < BlockWords; ++i)
        words[i] = std::uint16_t(0x1111 * i + 7);
    DataBlock block = makeDataBlock(words);
    const DataBlock plain = block;
    Byte key = 0x3D;
    applyKeyStream(block, key);
    EXPECT_NE(block, plain);
    applyKeyStream(block, key);
    EXPECT_EQ(block, plain);
}

TEST(DataBlock, SumOfAllOnesAndDamage)
{
    BlockWordsArray ones;
    ones.fill(0xFFFF);
    // Bytes 64 and 65 follow the 64 data bytes of the 32 words; for all-ones words they read 0xC0
    // and 0x3F.
    const DataBlock block = makeDataBlock(ones);
    EXPECT_EQ(block[64], 0xC0);
    EXPECT_EQ(block[65], 0x3F);
    EXPECT_EQ(readDataBlock(block), ones);

    BlockWordsArray words{};
    words[0] = 0x0201;
    words[31] = 0xBEEF;
    DataBlock damaged = makeDataBlock(words);
    EXPECT_EQ(damaged[0], 0x01); // low byte first
    EXPECT_EQ(damaged[1], 0x02);
    // A single flipped bit in the data area makes readDataBlock return nothing.
    damaged[10] ^= 0x04;
    EXPECT_FALSE(readDataBlock(damaged));
}

// --- the link over a virtual controller -----------------------------------------------

class Link : public ::testing::Test
{
protected:
    // Every Link test starts with the port open and an operation started with 7. The virtual port
    // needs no device at that path.
    void SetUp() override
    {
        ASSERT_TRUE(link.OpenCommPort("/dev/ttyS0", dialogs));
        link.startOperation(7);
    }

    VirtualController controller;
    VirtualControllerPort port{controller};
    FakeDialogs dialogs;
    SerialLink link{port};
};

TEST_F(Link, AFaultyAnswerCountsOneError)
{
    const VirtualControllerPort::Fault faults[] = {VirtualControllerPort::Fault::ShortReply,
                                                   VirtualControllerPort::Fault::LoseReply,
                                                   VirtualControllerPort::Fault::LoseCommand};
    for (const auto fault : faults) {
        const int before = link.CommErrorCount();
        // The fault is placed at the index of the next packet written, so exactly the next ping
        // meets it.
        port.injectFault(port.packetsWritten(), fault);
        // Three of the four bytes of a short reply are right, and still it fails.
        EXPECT_FALSE(link.Ping());
        EXPECT_EQ(link.CommErrorCount(), before + 1);
        EXPECT_TRUE(link.Ping());
        EXPECT_EQ(link.CommErrorCount(), before + 1);
    }
    // Each of the three faults ends in one read time-out.
    EXPECT_EQ(port.timeouts(), 3);
}

TEST_F(Link, KeysAgreeAfterExchangeAndBlocksKeepThem)
{
    ASSERT_TRUE(link.KeyExchange());
    EXPECT_EQ(link.linkKey(), controller.linkKey());
    const Byte key = link.linkKey();
    // The memory word is set after the address command, yet the block read still returns it at
    // index 0.
    ASSERT_TRUE(link.SetProgramReadAddress(64));
    controller.programMemory()[64] = 0x1234;
    const auto block = link.ReadProgramBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], 0x1234);
    EXPECT_EQ(link.linkKey(), key);
    EXPECT_EQ(controller.linkKey(), key);

    BlockWordsArray words;
    words.fill(0xA55A);
    ASSERT_TRUE(link.SetProgramWriteAddress(96));
    // Writing 32 words at 96 fills 96 to 127, while word 128 keeps the 0xFFFF of a fresh
    // controller.
    ASSERT_TRUE(link.WriteProgramBlock(words));
    EXPECT_EQ(link.linkKey(), key);
    EXPECT_EQ(controller.programMemory()[96], 0xA55A);
    EXPECT_EQ(controller.programMemory()[127], 0xA55A);
    EXPECT_EQ(controller.programMemory()[128], 0xFFFF);
}

TEST_F(Link, KeyResetBringsBothSidesToTheFixedKey)
{
    ASSERT_TRUE(link.KeyExchange());
    link.setLinkKey(static_cast<Byte>(controller.linkKey() ^ 0x5A)); // the two ends disagree
    EXPECT_FALSE(link.Ping());
    EXPECT_TRUE(link.KeyReset());
    EXPECT_EQ(link.linkKey(), FixedLinkKey);
    EXPECT_EQ(controller.linkKey(), FixedLinkKey);
    // The reset packet is code 9 with p1 0xFF and p2 equal to 0xFF XOR FixedLinkKey.
    EXPECT_EQ(controller.commands().back(), (PacketFields{9, 0xFF, 0xFF ^ FixedLinkKey}));
    EXPECT_TRUE(link.Ping());
}

TEST_F(Link, TheNextOperationsPingGetsThroughWhateverKeyWasLeft)
{
    ASSERT_TRUE(link.KeyExchange());
    ASSERT_NE(controller.linkKey(), FixedLinkKey);
    // After startOperation the first ping gets through with no error, and the controller ends at
    // FixedLinkKey even though the exchange had moved it off that key.
    link.startOperation(8);
    EXPECT_TRUE(link.Ping());
    EXPECT_EQ(controller.linkKey(), FixedLinkKey);
    EXPECT_EQ(link.CommErrorCount(), 0);
}

TEST(LinkPort, OpensWithTheControllersLineSettings)
{
    VirtualController controller;
    VirtualControllerPort port(controller);
    FakeDialogs dialogs;
    SerialLink link(port);
    ASSERT_TRUE(link.OpenCommPort("/dev/ttyUSB0", dialogs));
    EXPECT_EQ(port.openedPath(), "/dev/ttyUSB0");
    // The expected line settings are 56000 baud, 8 data bits, no parity, 1 stop bit, no flow
    // control, with DTR and RTS low.
    EXPECT_EQ(port.settings().baudRate, 56000);
    EXPECT_EQ(port.settings().dataBits, 8);
    EXPECT_EQ(port.settings().parity, Parity::None);
    EXPECT_EQ(port.settings().stopBits, 1);
    EXPECT_FALSE(port.settings().flowControl);
    EXPECT_FALSE(port.dtr());
    EXPECT_FALSE(port.rts());
    link.CloseCommPort();
    EXPECT_EQ(port.closes(), 1);
    EXPECT_TRUE(dialogs.shown.empty());

    // A pseudo-terminal cannot lower modem lines: still a good port.
    port.setModemLinesMissing(true);
    EXPECT_TRUE(link.OpenCommPort("/dev/pts/3", dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
    link.CloseCommPort();

    // A failed open shows message 33 as an error. A ping afterwards fails and counts one error.
    port.setOpenFails(true);
    EXPECT_FALSE(link.OpenCommPort("/dev/ttyS9", dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, msg(33));
    EXPECT_EQ(dialogs.shown[0].kind, MsgError);
    link.startOperation(1);
    EXPECT_FALSE(link.Ping());
    EXPECT_EQ(link.CommErrorCount(), 1);
}

TEST(PortNames, ComPortsMapToDevices)
{
    // Numbers outside the accepted range, here 7, 0 and -3, fall back to COM1.
    EXPECT_EQ(commPortName(7), "COM1");
    EXPECT_EQ(commPortName(0), "COM1");
    EXPECT_EQ(commPortName(-3), "COM1");
    EXPECT_EQ(commPortName(4), "COM4");

    // The ttyS ports come first in numeric order, then ttyUSB, then ttyACM. /dev/tty1 and
    // /dev/ttySX are left out.
    const std::vector<std::string> found = orderSerialPorts(
        {"/dev/ttyACM0", "/dev/ttyS10", "/dev/tty1", "/dev/ttyUSB1", "/dev/ttyS2", "/dev/ttyUSB0", "/dev/ttySX"});
    EXPECT_EQ(found, (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1",
                                               "/dev/ttyACM0"}));

    // There are four COM slots. An override fills its slot (COM2 here), and the other slots take
    // the found ports in order.
    const PortMap map = makePortMap(found, {std::nullopt, std::string("/dev/pts/4"), std::nullopt, std::nullopt});
    EXPECT_EQ(map, (PortMap{"/dev/ttyS2", "/dev/pts/4", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
    EXPECT_EQ(resolvePortName("COM2", map), "/dev/pts/4");
    // COM names resolve regardless of case; any other name passes through unchanged.
    EXPECT_EQ(resolvePortName("com3", map), "/dev/ttyUSB0");
    EXPECT_EQ(resolvePortName("/dev/ttyS0", map), "/dev/ttyS0");
    EXPECT_EQ(resolvePortName(commPortName(7), map), "/dev/ttyS2");
    // With nothing found and no overrides, slot 0 is an empty string.
    EXPECT_EQ(makePortMap({}, {})[0], "");
}
