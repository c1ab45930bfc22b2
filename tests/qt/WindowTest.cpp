// The main window as the player sees it, under Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <cstring>
#include <ostream>
#include <set>

#include "shells/qt/Form1.h"
#include "shells/qt/PictureFiles.h"
#include "shells/qt/QtPlatform.h"
#include "window/Layout.h"

// Readable failures: geometry and names as the window has them.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using layout::px;

QColor pixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

class WindowTest : public ::testing::Test {
protected:
    QtPlatform platform;
    Form1& form = platform.form();
    QWidget* at(int x, int y) { return form.surface()->childAt(x, y); }
    QWidget* e(std::string_view name, int index = layout::NoIndex) { return form.element(name, index); }
};

// Where each element stands, and which one a click reaches, are the
// window's conformance tests'; here, how Qt holds them.
TEST_F(WindowTest, EveryElementIsAWidgetOfTheSurfaceOrOfTheStaff) {
    EXPECT_EQ(form.surface()->size(), QSize(813, 523));
    EXPECT_EQ(form.windowTitle(), "Quintavo ");
    for (const layout::Element& el : layout::windowElements())
        EXPECT_EQ(e(el.name, el.index)->parentWidget(), form.surface()) << el.name << " " << el.index;
    for (const layout::Element& el : layout::staffElements())
        EXPECT_EQ(e(el.name, el.index)->parentWidget(), e("Picture2")) << el.name << " " << el.index;
}

TEST_F(WindowTest, AltAloneOpensTheMenuBarOnceThoughAReaderHandsTheProgramACopyOfTheKey) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    form.whiteKey(2)->setFocus();
    // From the window system, as a child presses it.
    QTest::keyPress(form.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(form.windowHandle(), Qt::Key_Alt);
    ASSERT_EQ(QApplication::focusWidget(), form.menuBar()) << "Alt alone opens the menu bar";
    // The copy that Qt's AT-SPI bridge posts once a reader has seen the key.
    QCoreApplication::postEvent(form.whiteKey(2), new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::postEvent(form.whiteKey(2), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.menuBar()) << "the copy closed the menu bar again";
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), form.whiteKey(2));
    // A late copy of the key typed before Alt does not cancel it.
    QTest::keyPress(form.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::postEvent(form.whiteKey(2), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::processEvents();
    QTest::keyRelease(form.windowHandle(), Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), form.menuBar()) << "a late copy of an earlier key cancelled Alt";
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
}

TEST_F(WindowTest, TheFocusIsTheLastControlsWhileTheMenuBarHoldsIt) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    form.whiteKey(3)->setFocus();
    EXPECT_EQ(platform.controller().focused(), (focus::Control{"Command2", 3}));
    form.menuBar()->setFocus();  // the menu bar that a box is opened from leaves it as it was
    EXPECT_EQ(platform.controller().focused(), (focus::Control{"Command2", 3}));
    EXPECT_EQ(e("Picture1")->focusPolicy(), Qt::NoFocus) << "Picture1, under the staff, is no stop";
}

TEST_F(WindowTest, TheStaffShowsTheFocusAsTheKeysDo) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    form.setAttribute(Qt::WA_KeyboardFocusChange);  // as once the keyboard has moved the focus
    QWidget* staff = e("Picture2");
    // Along the top of where a focus rectangle stands, inside the border.
    const auto marked = [&] {
        const QImage seen = staff->grab().toImage();
        int dots = 0;
        for (int x = 10; x < 200; ++x)
            if (seen.pixelColor(x, 4) != QColor(192, 255, 255)) ++dots;
        return dots;
    };
    form.whiteKey(3)->setFocus();
    EXPECT_EQ(marked(), 0) << "the staff without the focus";
    staff->setFocus();
    EXPECT_GT(marked(), 50) << "the staff with the focus";
    form.command4()->setFocus();
    EXPECT_EQ(marked(), 0);
}

TEST_F(WindowTest, AKeyThatMovesTheFocusShowsItWhereItLands) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    form.command1()->setFocus(Qt::MouseFocusReason);  // as a child's click leaves it
    // Along the top of where a key's focus rectangle stands, inside its edge.
    const auto marked = [](QWidget* key) {
        const QImage seen = key->grab().toImage();
        int dots = 0;
        for (int x = 6; x < key->width() - 6; ++x)
            if (seen.pixelColor(x, 4) != QColor(Qt::white)) ++dots;
        return dots;
    };
    EXPECT_EQ(marked(form.whiteKey(1)), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.whiteKey(1));
    EXPECT_GT(marked(form.whiteKey(1)), 10) << "Tab";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // the black key between do and re
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // re
    ASSERT_EQ(QApplication::focusWidget(), form.whiteKey(2));
    EXPECT_GT(marked(form.whiteKey(2)), 10) << "Right";
    EXPECT_EQ(marked(form.whiteKey(1)), 0);
}

TEST_F(WindowTest, AtTheStartTheHeadsAndTheLedgerLineAreHidden) {
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(form.noteHead(n)->isVisibleTo(&form)) << n;
    EXPECT_FALSE(form.line6()->isVisibleTo(&form));
    EXPECT_TRUE(form.timer1()->isActive());
    EXPECT_EQ(form.timer1()->interval(), 1000);
    EXPECT_EQ(form.command1()->toolTip(), "Per ascoltare un nuovo suono cliccami.");
    EXPECT_EQ(form.label(quintavo::Label::lblScore)->toolTip(), "Questo è il tuo punteggio. Forza con il  record");
}

TEST_F(WindowTest, TheBackgroundIsTiledWithStripsOfTheWindowColourBetween) {
    form.tileBackground();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.surface()->grab().toImage();
    const QColor window = form.palette().color(QPalette::Window);
    const QColor ground(195, 229, 204);
    // Tiles start at pixels 0, 43, 86, ... across and 0, 69, 138, ... down.
    EXPECT_EQ(pixelAt(shot, 1, 300), ground);
    EXPECT_EQ(pixelAt(shot, 83, 500), window) << "strip between the second and third columns";
    EXPECT_EQ(pixelAt(shot, 43, 300), ground);
    EXPECT_EQ(pixelAt(shot, 780, 70), ground) << "the nineteenth column";
    EXPECT_EQ(pixelAt(shot, 5, 66), window) << "strip between the first two rows";
    EXPECT_EQ(pixelAt(shot, 5, 484), ground) << "the eighth row";
    EXPECT_EQ(pixelAt(shot, 100, 150), QColor(192, 255, 255)) << "inside Picture2";
    EXPECT_EQ(pixelAt(shot, px(2160) + 20, 420), QColor(Qt::white)) << "a white key";
    EXPECT_EQ(pixelAt(shot, px(2640) + 10, 300), QColor(Qt::black)) << "a black key";
    // Covering and restoring the window repaints the same.
    form.showMinimized();
    form.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.surface()->grab().toImage(), shot);
}

TEST_F(WindowTest, ALabelSizedToItsTextGrowsToTheRight) {
    CaptionLabel* score = form.label(quintavo::Label::lblScore);
    score->setCaption("9");
    const QRect one = score->geometry();
    score->setCaption("10");
    EXPECT_EQ(score->x(), px(9480));
    EXPECT_EQ(score->y(), one.y());
    EXPECT_GT(score->width(), one.width());
    CaptionLabel* name = form.label(quintavo::Label::lblnome1);
    name->setCaption(QString(60, QChar(u'M')));
    EXPECT_EQ(name->x(), px(1560));
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
    name->setCaption("<b>Anna</b>");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

// The two counters and the button each stands above.
struct Counter {
    quintavo::Label label;
    const char* name;
    GraphicalButton* (Form1::*below)() const;
};
constexpr Counter Counters[] = {
    {quintavo::Label::lblScore, "lblScore", &Form1::command1},
    {quintavo::Label::lblScore1, "lblScore1", &Form1::command4},
};

// Elements stacked above a label that cover part of it.
std::vector<QString> coveringElements(const QWidget* label) {
    std::vector<QString> covering;
    const QObjectList& siblings = label->parentWidget()->children();
    for (auto it = std::find(siblings.begin(), siblings.end(), label) + 1; it < siblings.end(); ++it) {
        const auto* above = qobject_cast<const QWidget*>(*it);
        if (above && !above->isHidden() && above->geometry().intersects(label->geometry()))
            covering.push_back(above->objectName());
    }
    return covering;
}

TEST_F(WindowTest, CountersKeepTheirDesignedShapeAndGrowByTheirExtraDigits) {
    for (const Counter& counter : Counters) {
        CaptionLabel* label = form.label(counter.label);
        const QRect designed = pixelGeometry(layout::find(counter.name));
        const int digit = label->fontMetrics().horizontalAdvance(QStringLiteral("0"));
        const struct {
            const char* caption;
            int extraDigits;
        } table[] = {{"0", 0}, {"7", 0}, {"12", 1}, {"999", 2}, {"1000", 3}, {"32767", 4}, {"3", 0}};
        for (const auto& row : table) {
            SCOPED_TRACE(std::string(counter.name) + " showing " + row.caption);
            label->setCaption(QString::fromLatin1(row.caption));
            EXPECT_EQ(label->size(), designed.size() + QSize(digit * row.extraDigits, 0));
            EXPECT_EQ(label->y(), designed.y());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_FALSE(label->geometry().intersects((form.*counter.below)()->geometry()));
            EXPECT_FALSE(label->geometry().intersects(form.command1()->geometry()));
            EXPECT_FALSE(label->geometry().intersects(form.command4()->geometry()));
            EXPECT_EQ(coveringElements(label), std::vector<QString>{});
            EXPECT_TRUE(form.surface()->rect().contains(label->geometry()));
        }
    }
}

TEST_F(WindowTest, ACounterShowsItsWholeBorderAfterItsFirstChange) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const Counter& counter : Counters) {
        for (const char* caption : {"1", "1000", "32767"}) {
            SCOPED_TRACE(std::string(counter.name) + " showing " + caption);
            CaptionLabel* label = form.label(counter.label);
            label->setCaption(QString::fromLatin1(caption));
            // As the player sees it: the surface with the buttons on top of the labels.
            const QImage seen = form.surface()->grab().toImage();
            const QRect r = label->geometry();
            const QRgb shade = label->palette().color(QPalette::Dark).rgb();
            const QRgb light = label->palette().color(QPalette::Light).rgb();
            // A sunken panel: shaded along the top and left, lit along the bottom and right.
            int wrong = 0;
            for (int x = r.left() + 1; x < r.right(); ++x) {
                wrong += seen.pixel(x, r.top()) != shade;
                wrong += seen.pixel(x, r.bottom()) != light;
            }
            for (int y = r.top() + 1; y < r.bottom(); ++y) {
                wrong += seen.pixel(r.left(), y) != shade;
                wrong += seen.pixel(r.right(), y) != light;
            }
            EXPECT_EQ(wrong, 0) << "border pixels of " << r.width() << " x " << r.height();
            // The digits are drawn whole inside the border: solid ink within,
            // nothing but the background just inside the frame.
            const QImage alone = label->grab().toImage();
            const QRgb ink = label->palette().color(QPalette::WindowText).rgb();
            const QRgb back = label->palette().color(QPalette::Window).rgb();
            const QRect inside = label->contentsRect();
            int inked = 0, touching = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    inked += alone.pixel(x, y) == ink;
                    const bool edge = x == inside.left() || x == inside.right() || y == inside.top() || y == inside.bottom();
                    touching += edge && alone.pixel(x, y) != back;
                }
            EXPECT_GT(inked, 100 * static_cast<int>(std::strlen(caption)));
            EXPECT_EQ(touching, 0);
        }
    }
}

// The clock and the counters draw their digits from characters laid out
// once; what the player sees must be what the toolkit's own label draws.
TEST_F(WindowTest, DigitsAreDrawnExactlyAsTheToolkitDrawsThem) {
    const struct {
        quintavo::Label label;
        const char* caption;
    } table[] = {
        {quintavo::Label::lblconto, "00:15:00"}, {quintavo::Label::lblconto, "00:14:59"},
        {quintavo::Label::lblconto, "00.00.00"}, {quintavo::Label::lblconto, "00:00:00"},
        {quintavo::Label::lblScore, "0"},        {quintavo::Label::lblScore, "32767"},
        {quintavo::Label::lblScore1, "7"},       {quintavo::Label::lblScore1, "1000"},
        {quintavo::Label::lblpunti, "12"},       {quintavo::Label::lblnome, "Anna"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.caption);
        CaptionLabel* label = form.label(row.label);
        label->setCaption(QString::fromLatin1(row.caption));
        // The same label as the toolkit draws it.
        QLabel plain;
        plain.setFont(label->font());
        plain.setFrameStyle(label->frameStyle());
        plain.setLineWidth(label->lineWidth());
        plain.setIndent(0);
        plain.setMargin(0);
        plain.setAlignment(label->alignment());
        plain.setPalette(label->palette());
        plain.setText(label->text());
        plain.resize(label->size());
        const auto drawn = [](QWidget& widget) {
            QImage image(widget.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            widget.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        const QImage ours = drawn(*label), toolkit = drawn(plain);
        int differ = 0, inked = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                differ += ours.pixel(x, y) != toolkit.pixel(x, y);
                inked += ours.pixel(x, y) == label->palette().color(QPalette::WindowText).rgb();
            }
        EXPECT_EQ(differ, 0) << "of " << ours.width() << " x " << ours.height() << " pixels";
        EXPECT_GT(inked, 20) << "the caption is drawn at all";
    }
}

TEST_F(WindowTest, ALongNameIsShownWholeOnOneLine) {
    CaptionLabel* name = form.label(quintavo::Label::lblnome1);
    const QRect designed = pixelGeometry(layout::find("lblnome1"));
    name->setCaption(QStringLiteral("Anna"));  // narrower than the designed caption
    EXPECT_EQ(name->geometry(), designed);
    const QString longName = QStringLiteral("Anna Maria ").repeated(40) + QStringLiteral("Zoë");
    name->setCaption(longName);
    EXPECT_EQ(name->text(), longName);
    EXPECT_EQ(name->pos(), designed.topLeft());
    EXPECT_EQ(name->height(), designed.height()) << "one line";
    EXPECT_FALSE(name->wordWrap());
    EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(longName));
}

TEST_F(WindowTest, NewSoundShowsTheGreyClefWhileDisabled) {
    GraphicalButton* newSound = form.command1();
    const QPoint clef(newSound->width() / 2, newSound->height() / 2 - 6);
    const QImage enabled = newSound->grab().toImage();
    newSound->setEnabled(false);
    newSound->setFace(Qt::white);
    const QImage disabled = newSound->grab().toImage();
    const QColor before = enabled.pixelColor(clef), after = disabled.pixelColor(clef);
    EXPECT_GT(before.red() + before.green(), 400) << "yellow clef or cyan around it";
    EXPECT_EQ(after.red(), after.green()) << "grey";
    EXPECT_EQ(after.green(), after.blue()) << "grey";
    EXPECT_EQ(disabled.pixelColor(4, 4), QColor(Qt::white)) << "the white face";
}

TEST(Pictures, EveryPictureHasItsSizeAndIsSharpAtTwice) {
    using pictures::Picture;
    const std::pair<Picture, QSize> table[] = {
        {Picture::WindowIcon, {32, 32}}, {Picture::NotesCursor, {32, 32}},     {Picture::EarIcon, {32, 32}},
        {Picture::ClefTile, {39, 65}},   {Picture::ClefButton, {50, 80}},      {Picture::ClefButtonDisabled, {50, 80}},
    };
    for (auto [picture, size] : table) {
        const QImage one = pictures::pixmap(picture).toImage();
        const QImage two = pictures::pixmap(picture, 2).toImage();
        EXPECT_EQ(one.size(), size);
        EXPECT_EQ(two.size(), size * 2);
        EXPECT_EQ(two.deviceIndependentSize().toSize(), size);
        // Something is drawn: not one flat colour.
        std::set<QRgb> colours;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) colours.insert(one.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << static_cast<int>(picture);
    }
    const QImage tile = pictures::pixmap(Picture::ClefTile).toImage();
    EXPECT_EQ(tile.pixelColor(0, 0), QColor(195, 229, 204));
    EXPECT_EQ(pictures::pixmap(Picture::ClefButton).toImage().pixelColor(1, 1), QColor(0, 255, 255));
    EXPECT_EQ(pictures::pixmap(Picture::NotesCursor).toImage().pixelColor(0, 0).alpha(), 0);
}

// How far apart two images of one size are: the difference of their
// channels, alpha included, on a scale of 0 to 255, averaged over the pixels.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

// The pictures built into the program look as their drawings rendered at the
// screen's own density would: at in-between densities too, no blur.
TEST(Pictures, AtEveryDensityThePictureIsItsDrawingRenderedAtThatSize) {
    using pictures::Picture;
    const std::pair<Picture, const char*> table[] = {
        {Picture::WindowIcon, "WindowIcon"}, {Picture::NotesCursor, "NotesCursor"},
        {Picture::EarIcon, "EarIcon"},       {Picture::ClefTile, "ClefTile"},
        {Picture::ClefButton, "ClefButton"}, {Picture::ClefButtonDisabled, "ClefButtonDisabled"},
    };
    for (auto [picture, name] : table) {
        QSvgRenderer drawing(QStringLiteral(QUINTAVO_PICTURES_DIR "/%1.svg").arg(QLatin1String(name)));
        ASSERT_TRUE(drawing.isValid()) << name;
        for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(ratio));
            const QImage shown = pictures::pixmap(picture, ratio).toImage();
            ASSERT_EQ(shown.size(), pictures::size(picture) * ratio);
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            QImage rendered(shown.size(), QImage::Format_ARGB32_Premultiplied);
            rendered.fill(Qt::transparent);
            QPainter painter(&rendered);
            drawing.render(&painter);
            painter.end();
            const double sharp = meanDifference(shown, rendered);
            // For scale: the same picture blurred by drawing it at its own size and enlarging it.
            const QImage blurred = pictures::pixmap(picture, 1).toImage().scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                                                 Qt::SmoothTransformation);
            EXPECT_LE(sharp, meanDifference(blurred, rendered) / 3);
        }
    }
}

}  // namespace

