#pragma once
// The drill view as the view tests use it: a fixed clock, a user whose folder
// exists and is empty, guide, panel and melody off. The view goes before its
// document, and the clock is given back.
#include "view/CPelkoDoc.h"
#include "view/CPelkoView.h"
#include "platform/clock.h"
#include "platform/paths.h"

#include <QDir>
#include <QtTest>
#include <memory>

struct ViewHost
{
    CPelkoDoc doc;
    std::unique_ptr<CPelkoView> view;

    ViewHost(const QString &user, std::int64_t now)
    {
        pelko::Clock::setSourceForTesting([now] { return now; });
        view = std::make_unique<CPelkoView>(&doc);
        pelko::PelkoState &s = view->stateForTesting();
        s.m_UserNameStr = user;
        QDir(pelko::userFolder(user)).removeRecursively();
        QDir().mkpath(pelko::userFolder(user));
        s.m_KeyBoardDlgFlug = 0;
        s.m_SetDlgFlug = 0;
        s.m_BGMFlug = 0;
    }
    ~ViewHost()
    {
        view.reset();
        pelko::Clock::setSourceForTesting({});
    }
    // Shows the view at `size`; false when it never got on screen.
    bool show(QSize size = QSize(392, 400))
    {
        view->resize(size);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }
};
