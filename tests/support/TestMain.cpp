// main() of every test executable: a Qt application object (offscreen for widgets)
// exists for the whole run, as it does in the programs.
#include "support/InstanceBlock.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    // The instance block CTest named for this test ("zt-ctest-<test>") is the test's
    // alone, and every run that claimed a slot in it has ended with the test.
    const QByteArray block = qgetenv("ZENTOR_INSTANCE_BLOCK");
    if (block.startsWith("zt-ctest-"))
        testsupport::removeInstanceBlock(block.toStdString());
    return rc;
}
