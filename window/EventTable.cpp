#include "EventTable.h"

#include <QAction>

#include "Form1.h"
#include "MenuCommands.h"
#include "game/Game.h"
#include "game/NoteTable.h"

void connectEvents(Form1& form, quintavo::Game& game, quintavo::MenuCommands& menu) {
    QObject::connect(form.command1(), &QPushButton::clicked, &form, [&game] { game.quiz.NewSound(); });
    for (std::int16_t key = 1; key <= quintavo::KeyCount; ++key)
        QObject::connect(form.whiteKey(key), &QPushButton::clicked, &form, [&game, key] { game.quiz.KeyClicked(key); });
    QObject::connect(form.command4(), &QPushButton::clicked, &form, [&game] { game.quiz.ReplayNote(); });
    QObject::connect(form.timer1(), &QTimer::timeout, &form, [&game] { game.countdown.CountdownTick(); });

    QObject::connect(form.menuEntry("ripeti"), &QAction::triggered, &form, [&game] { game.quiz.ReplayNote(); });
    QObject::connect(form.menuEntry("esatte"), &QAction::triggered, &form, [&menu] { menu.ShowCorrectCount(); });
    QObject::connect(form.menuEntry("sbagliate"), &QAction::triggered, &form, [&menu] { menu.ShowWrongCount(); });
    QObject::connect(form.menuEntry("help"), &QAction::triggered, &form, [&menu] { menu.ShowHelp(); });
    QObject::connect(form.menuEntry("exit"), &QAction::triggered, &form, [&game] { game.run.ExitRun(); });
}
