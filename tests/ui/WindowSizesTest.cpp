// Every window fits the room on its screen and opens again at the size the user left it.
#include "fixtures/ProgramLook.h"
#include "fixtures/ScriptedPrompter.h"
#include "report/ReportEngine.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowSizes.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavo;
using widgets::fittedSize;

TEST(WindowSizes, AWindowIsMadeNoLargerThanTheRoomLeftBesideItsFrame)
{
    struct Case {
        const char *what;
        QSize wanted;
        QSize minimum;
        QRect available;
        QSize expected;
    };
    // The frame takes 8 pixels of width and 36 of height, so a 1280 by 900 room leaves at most
    // 1272 by 864 for the window. The preview case keeps its width of 1110 and has its height cut
    // from 1000 to 864.
    const QSize frame(8, 36);
    // The minimum wins over the room: in the last case 880 is kept although only 864 fits, and a
    // panel at the top leaves 860 - 36 = 824.
    const Case cases[] = {
        {"fits as it is", {800, 600}, {0, 0}, {0, 0, 1280, 900}, {800, 600}},
        {"the preview on a 900-pixel screen", {1110, 1000}, {0, 0}, {0, 0, 1280, 900}, {1110, 864}},
        {"too wide and too tall", {1500, 1000}, {0, 0}, {0, 0, 1280, 900}, {1272, 864}},
        {"a panel takes part of the screen", {700, 900}, {0, 0}, {0, 40, 1280, 860}, {700, 824}},
        {"never below its minimum", {600, 1000}, {300, 880}, {0, 0, 1280, 900}, {600, 880}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fittedSize(c.wanted, c.minimum, c.available, frame), c.expected) << c.what;
}

TEST(WindowSizes, EveryNamedWindowIsFittedAndReopensAtTheSizeItWasLeft)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("windows.ini"));
    // Sizes are kept in this temporary ini file under the key sizes/ followed by the window's
    // object name.
    std::unique_ptr<widgets::WindowSizes> sizes(widgets::WindowSizes::install(
        *qApp, std::make_unique<QSettings>(file, QSettings::IniFormat)));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();

    {
        QDialog tall;
        tall.setObjectName(QStringLiteral("frm_Tall"));
        // Only the height is larger than the room, so the height must shrink when shown and the
        // half width must stay as it is.
        tall.resize(room.width() / 2, room.height() + 400);
        tall.show();
        EXPECT_LE(tall.height(), room.height());
        EXPECT_EQ(tall.width(), room.width() / 2);
        // The size the user leaves before hiding is the one stored, not the fitted size from
        // showing.
        tall.resize(300, 200);
        tall.hide();
    }
    QDialog again;
    again.setObjectName(QStringLiteral("frm_Tall"));
    again.resize(500, 400);
    // At show the stored 300 by 200 replaces the 500 by 400 set just before.
    again.show();
    EXPECT_EQ(again.size(), QSize(300, 200));
    again.hide();

    // Windows without a name, and windows whose layout sets their size, are left as they are.
    QDialog unnamed;
    unnamed.resize(room.width() / 2, room.height() + 400);
    unnamed.show();
    EXPECT_EQ(unnamed.height(), room.height() + 400);
    unnamed.hide();
    QDialog byLayout;
    byLayout.setObjectName(QStringLiteral("frm_ByLayout"));
    auto *layout = new QVBoxLayout(&byLayout);
    // A fixed-size layout decides the size itself, so no size may be stored for this window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    byLayout.show();
    const QSize natural = byLayout.size();
    byLayout.hide();
    // The file is read only after the sizes object is gone, so the check sees what it left there.
    sizes.reset();
    QSettings kept(file, QSettings::IniFormat);
    EXPECT_EQ(kept.value(QStringLiteral("sizes/frm_Tall")).toSize(), QSize(300, 200));
    EXPECT_FALSE(kept.contains(QStringLiteral("sizes/frm_ByLayout"))) << natural.width();
}

TEST(WindowSizes, ThePrintPreviewFitsAScreenOf1024By768)
{
    const test::ProgramLook look;
    test::ScriptedPrompter prompter;
    const report::ReportEngine engine;
    report::ReportRequest request{QStringLiteral("TelBook"), {}, {}, QStringLiteral("دفتر تلفن")};
    std::unique_ptr<widgets::ReportPreview> preview(report::openPreview(request, engine, nullptr, prompter));
    ASSERT_TRUE(preview);
    preview->ensurePolished();
    const QSize least = preview->minimumSizeHint();
    // The limits are a 1024 by 768 screen less the same 8 by 36 frame used above.
    EXPECT_LE(least.width(), 1024 - 8) << least.width();
    EXPECT_LE(least.height(), 768 - 36) << least.height();
}
