/*
 * Drives ShowPrinterDialog with a responder that answers in place of the user and sees the
 * printer, the options and the copies. The first test checks that an accepted answer updates
 * ChosenCopies() while ProgramPrinter() stays at one copy, and that a refused answer changes
 * neither. The second checks the PDF destination used without a print server.
 */
#include "CommonDialogs.h"
#include "PrintDialogs.h"

#include <gtest/gtest.h>
#include <QPrinter>

namespace {

class PrintDialogsTest : public ::testing::Test {
protected:
    // The responder and the override outlive a test; a responder left set would still refer to
    // locals of the finished test.
    void TearDown() override {
        SetPrintDialogResponder({});
        ClearNoPrintServerOverride();
    }
};

TEST_F(PrintDialogsTest, OnlyCancelAnswersFalseAndTheChosenCopiesAreKeptApartFromThePrinter) {
    int offered = 0;
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions& options, int& copies) {
        ++offered;
        EXPECT_FALSE(options.allowSelection);
        EXPECT_EQ(printer.copyCount(), 1);
        copies = 3;
        printer.setCopyCount(3);
        return true;
    });
    EXPECT_TRUE(ShowPrinterDialog(nullptr));
    EXPECT_EQ(ChosenCopies(), 3);
    EXPECT_EQ(ProgramPrinter().copyCount(), 1);

    SetPrintDialogResponder([](QPrinter&, const PrintDialogOptions&, int& copies) {
        copies = 9;
        return false;
    });
    // The 9 set before refusing is dropped, so the 3 accepted earlier still counts.
    EXPECT_FALSE(ShowPrinterDialog(nullptr));
    EXPECT_EQ(ChosenCopies(), 3);
    EXPECT_EQ(ProgramPrinter().copyCount(), 1);
    EXPECT_EQ(offered, 1);
}

TEST_F(PrintDialogsTest, WithoutAPrintServerThePdfDestinationIsOffered) {
    SetNoPrintServerOverride(true);
    bool printToFile = false;
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions& options, int&) {
        printToFile = options.allowPrintToFile;
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_FALSE(printer.outputFileName().isEmpty());
        return true;
    });
    EXPECT_TRUE(ShowPrinterDialog(nullptr));
    EXPECT_TRUE(OnlyPdfDestination());
    EXPECT_TRUE(printToFile);
}

}  // namespace
