// The serial port as a module the px3 tool loads only when it talks to a
// controller, so that its other commands start without QtCore.

#include "QtSerialPort.h"

#include <QCoreApplication>

extern "C" __attribute__((visibility("default"))) px3::SerialPort *px3_new_serial_port()
{
    // The port watches the line through the event dispatcher of a
    // QCoreApplication; it needs no display. It lives until the program ends.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "px3";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    return new px3::QtSerialPort;
}
