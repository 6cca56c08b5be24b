// The device suites drive the serial port through QSerialPort, which watches
// the line with the event dispatcher of a QCoreApplication (no display).

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
