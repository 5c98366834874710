#include <QApplication>
#include <gtest/gtest.h>

#ifdef TSN_TESTS_WITH_DEVICES
#include "devices/device_families.h"
#endif

// Widget tests need a QApplication; the offscreen platform keeps them headless.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#ifdef TSN_TESTS_WITH_DEVICES
    RegisterDeviceFamilies();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
