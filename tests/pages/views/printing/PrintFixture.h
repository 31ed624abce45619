// What the printing tests share: a Qt application for fonts and styles, the
// printing view classes registered, pages with ink, and the PDF's pages
// checked through qpdf and pdftoppm.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CBoardView.h"
#include "CCorvanePaperView.h"
#include "CCorvanePrintView.h"
#include "CCorvanePrintout.h"
#include "CPenList.h"
#include "CProgressPane.h"
#include "LPrintSpec.h"
#include "PDFTestSupport.h"
#include "PrintRecord.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace PrintTest {

inline QApplication& Qt() {
    static int argc = 1;
    static char name[] = "pages_printing_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

inline void RegisterPrintingClasses() {
    Qt();
    URegistrar::RegisterFrameworkClasses();
    TRegistrar<CCorvanePrintout>::Register();
    TRegistrar<CCorvanePrintView>::Register();
    TRegistrar<CCorvanePaperView>::Register();
    TRegistrar<CBoardView>::Register();
    TRegistrar<CProgressPane>::Register();
    UViewResources::SetFolder("");
}

// A thick black stroke across the middle of the page.
inline std::unique_ptr<CPenList> InkedPage(const char* title) {
    auto page = std::make_unique<CPenList>(8000, 8000);
    page->SetTitle(CString(title));
    CPenPosition sample{};
    sample.mPenKind = 2002;
    sample.mPenDown = true;
    sample.mWidthLevel = 3;
    for (SInt32 x = 500; x <= 3500; x += 250) {
        sample.mX = x;
        sample.mY = 1500;
        page->AddPenPosition(sample);
    }
    sample.mPenDown = false;
    page->AddPenPosition(sample);
    return page;
}

// The share of dark pixels in a rectangle of a rendered page, in points from the top-left.
inline double DarkShare(const PDFTest::Raster& page, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    unsigned dark = 0, all = 0;
    for (unsigned y = top; y < bottom && y < page.height; ++y) {
        for (unsigned x = left; x < right && x < page.width; ++x) {
            const unsigned char* p = page.At(x, page.height - 1 - y);
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) ++dark;
            ++all;
        }
    }
    return all == 0 ? 0 : double(dark) / all;
}

// Where any ink is on a rendered page, in points from the top-left; all zero for a blank page.
struct SInkBox {
    unsigned left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty = true;
};

inline SInkBox InkBox(const PDFTest::Raster& page) {
    SInkBox box;
    for (unsigned y = 0; y < page.height; ++y) {
        for (unsigned x = 0; x < page.width; ++x) {
            const unsigned char* p = page.At(x, page.height - 1 - y);
            if (p[0] > 240 && p[1] > 240 && p[2] > 240) continue;
            if (box.empty) box = SInkBox{x, y, x + 1, y + 1, false};
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// A spec for US Letter with quarter-inch margins, printing into the PDF file.
inline void SetLetterPDF(LPrintSpec& spec, const std::string& pdf) {
    spec.SetPrintRecord(PrintRecord::Write(SPrintRecord{}));
    spec.SetOutputFile(pdf);
}

inline int PageCount(const std::string& pdf) {
    const auto result = PDFTest::Run({"qpdf", "--show-npages", pdf});
    return result.status == 0 ? std::stoi(result.output) : -1;
}

}  // namespace PrintTest
