#pragma once
// Message boxes that fit the screen they are shown on, whatever their text.
#include <QMessageBox>

// A QMessageBox that never grows past the available area of its screen, so
// that its OK button always shows. Its text wraps also inside a run of
// characters with no blank; a text too long even so is shortened in the
// middle, with "…", keeping its start and its end.
class FittedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // How many boxes have opened so far, so that a caller can tell whether
    // an operation opened one.
    static int opened() { return opened_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fitsIn(const QRect& room);

    QString whole_;  // the text as given, with its long runs made breakable
    static inline int opened_ = 0;
};

// The text with a line break allowed between any two characters of each run
// longer than `longest` characters in which it had none.
QString breakableText(const QString& text, int longest = 30);
