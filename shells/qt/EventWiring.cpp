#include "shells/qt/EventWiring.h"

#include <QAction>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "shells/qt/Form1.h"
#include "shells/qt/MessageBoxes.h"
#include "window/Events.h"

void connectEvents(Form1& form, quintavo::Game& game, quintavo::MenuCommands& menu) {
    using events::Source;
    for (const events::Binding& binding : events::Bindings) {
        const auto run = [&form, &game, &menu, operation = binding.operation](std::int16_t index) {
            const auto had = form.lastFocused();
            const int boxes = FittedMessageBox::opened();
            events::run(operation, game, menu, index);
            if (FittedMessageBox::opened() != boxes) form.focusAfterBox(operation, had);
        };
        switch (binding.source) {
            case Source::Tick: QObject::connect(form.timer1(), &QTimer::timeout, &form, [run] { run(0); }); break;
            case Source::MenuClick:
                QObject::connect(form.menuEntry(binding.element), &QAction::triggered, &form, [run] { run(0); });
                break;
            case Source::Click:
                for (const layout::Element& e : layout::windowElements())
                    if (e.name == binding.element) {
                        const auto index = static_cast<std::int16_t>(e.index == layout::NoIndex ? 0 : e.index);
                        QObject::connect(static_cast<QPushButton*>(form.element(e.name, e.index)), &QPushButton::clicked,
                                         &form, [run, index] { run(index); });
                    }
                break;
        }
    }
}
