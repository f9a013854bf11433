/*
 * Canned process output goes through testsupport::firstSanitizerReport and the text that comes
 * back is checked. One test walks a table of outputs and compares the beginning of each result;
 * the other builds a long output by hand and compares the whole result under a line limit.
 */
#include "support/SanitizerReport.h"

#include <gtest/gtest.h>

namespace {

TEST(SanitizerReport, FindsEachKindOfReportAndNothingInACleanRun)
{
    const struct {
        const char* name;
        QByteArray output;
        QByteArray firstLine; // empty: no report
    } cases[] = {
        {"memory error",
         "run starts\n==41==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n    #0 0x7f in "
         "f\n",
         "==41==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020"},
        {"leak",
         "\n=================\n==41==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak of 4321 "
         "byte(s)\n",
         "==41==ERROR: LeakSanitizer: detected memory leaks"},
        {"undefined behaviour",
         "qobjectdefs_impl.h:383:94: runtime error: downcast of address 0x6080 which does not point to an "
         "object\n",
         "qobjectdefs_impl.h:383:94: runtime error: downcast of address 0x6080 which does not point to an "
         "object"},
        {"a leak check that could not run",
         "Tracer caught signal 11: addr=0x9f0 pc=0x7fae sp=0x7fae\n==23==LeakSanitizer has encountered a "
         "fatal error.\n",
         "==23==LeakSanitizer has encountered a fatal error."},
        // What a run without a fault writes: the suppressions that matched, and the run
        // time's own notes at a higher verbosity.
        {"clean run",
         "-----------------------------------------------------\nSuppressions used:\n  count      bytes "
         "template\n"
         "      1       1032 libdbus-1.so\n==7==AddressSanitizer: failed to intercept '__isoc99_printf'\n"
         "==7==T3 exited\n",
         ""},
        {"nothing written", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray report = testsupport::firstSanitizerReport(c.output);
        // An empty expected line stands for "no report". The prefix check below cannot express
        // that, since it asks for at least a newline, so these rows end here.
        if (c.firstLine.isEmpty()) {
            EXPECT_TRUE(report.isEmpty()) << report.toStdString();
            continue;
        }
        // The added newline makes the whole first line count: a report that began at "run starts",
        // or whose first line went on after the expected text, would not match.
        EXPECT_TRUE(report.startsWith(c.firstLine + '\n')) << report.toStdString();
    }
}

TEST(SanitizerReport, AReportIsShownFromItsFirstLineForAFewLines)
{
    QByteArray output = "before\n==9==ERROR: AddressSanitizer: stack-buffer-overflow\n";
    for (int i = 0; i < 100; ++i)
        output += "    #" + QByteArray::number(i) + " frame\n";
    // The limit of 5 includes the error line itself, so of the 100 frames only #0 to #3 remain.
    // "before" stands ahead of the error line and is not part of the result.
    const QByteArray report = testsupport::firstSanitizerReport(output, 5);
    EXPECT_EQ(report, "==9==ERROR: AddressSanitizer: stack-buffer-overflow\n    #0 frame\n    #1 frame\n"
                      "    #2 frame\n    #3 frame\n");
}

} // namespace
