// The form parts' own rules: where the caption grid puts each caption and box (one or more pairs
// to a row, spare width to the boxes, spare height below), and the picture column's buttons.
#include "widgets/FormParts.h"
#include "widgets/PhotoBox.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

struct Cell {
    int row;
    int column;
};

// Finds where a widget sits in the grid. Row and column start at -1 and stay -1 if the grid does
// not report a position.
Cell cellOf(QGridLayout *grid, QWidget *w)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

} // namespace

TEST(CaptionGrid, PlacesPairsRowAfterRow)
{
    // With one pair per row, captions go down column 0 and the row after the last pair takes the
    // spare height. With two pairs per row, captions sit in columns 0 and 2. A partly filled last
    // row still counts, so three pairs leave row 2 below.
    const struct {
        int pairsPerRow;
        std::vector<Cell> captions;   // one per pair added
        int rowBelow;                 // the row that takes the spare height
    } cases[] = {
        {1, {{0, 0}, {1, 0}, {2, 0}}, 3},
        {2, {{0, 0}, {0, 2}, {1, 0}, {1, 2}}, 2},
        {2, {{0, 0}, {0, 2}, {1, 0}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairsPerRow << " to a row, " << c.captions.size() << " pairs");
        QDialog form;
        widgets::CaptionGrid grid(&form, 8, 7, c.pairsPerRow);
        std::vector<QLineEdit *> boxes;
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            boxes.push_back(new QLineEdit(&form));
            grid.add(QStringLiteral(": نام %1").arg(i), boxes.back());
        }
        grid.stretchBelow();
        form.setLayout(grid.layout());

        // Captions are matched to pairs by their position in the form's label list.
        const QList<QLabel *> captions = form.findChildren<QLabel *>();
        ASSERT_EQ(captions.size(), qsizetype(c.captions.size()));
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            const Cell caption = cellOf(grid.layout(), captions.at(qsizetype(i)));
            const Cell box = cellOf(grid.layout(), boxes.at(i));
            EXPECT_EQ(caption.row, c.captions[i].row);
            EXPECT_EQ(caption.column, c.captions[i].column);
            EXPECT_EQ(box.row, caption.row);
            // Each box sits directly after its caption in the same row.
            EXPECT_EQ(box.column, caption.column + 1);
            // The spare width goes to the box columns only.
            EXPECT_EQ(grid.layout()->columnStretch(box.column), 1);
            EXPECT_EQ(grid.layout()->columnStretch(caption.column), 0);
        }
        // Only the row below the last pair stretches; the last filled row does not.
        EXPECT_EQ(grid.layout()->rowStretch(c.rowBelow), 1);
        EXPECT_EQ(grid.layout()->rowStretch(c.rowBelow - 1), 0);
    }
}

TEST(PictureColumn, ClearsThePictureAndStaysOutOfTheTabOrder)
{
    // Both button orientations must give the same names, focus policy and button behaviour.
    for (const Qt::Orientation buttons : {Qt::Horizontal, Qt::Vertical}) {
        QDialog form;
        const widgets::PictureColumn picture = widgets::pictureColumn(&form, QStringLiteral("Pic"), buttons);
        EXPECT_EQ(form.findChild<widgets::PhotoBox *>(QStringLiteral("Pic")), picture.photo);
        EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("cmd_Pic")), picture.choose);
        EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("cmd_Del")), picture.clear);
        // Neither button takes focus, so Tab skips the picture column.
        EXPECT_EQ(picture.choose->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(picture.clear->focusPolicy(), Qt::NoFocus);

        picture.photo->setPath(QStringLiteral("/tmp/someone.jpg"));
        picture.choose->click();   // choosing is the form's own: nothing happens here
        EXPECT_EQ(picture.photo->path(), QStringLiteral("/tmp/someone.jpg"));
        // Clearing empties the path, and the box falls back to its default picture.
        picture.clear->click();
        EXPECT_EQ(picture.photo->path(), QString());
        EXPECT_TRUE(picture.photo->showsDefault());
        delete picture.column;
    }
}
