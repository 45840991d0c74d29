// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

import QtQuick 2.15
import QtTest 1.15
import ZefIconThemes 1.0

// Importing the module is all it takes for image://icon/ URLs.
Item {
    id: root
    width: 100
    height: 50

    Row {
        Image {
            id: plain
            source: "image://icon/edit-copy"
            sourceSize: "16x16"
        }
        Image {
            id: disabled
            source: "image://icon/edit-copy/disabled"
            sourceSize: "16x16"
        }
    }

    TestCase {
        name: "ImageProvider"
        when: windowShown

        function test_imagesFromTheProvider() {
            tryCompare(plain, "status", Image.Ready)
            tryCompare(disabled, "status", Image.Ready)
            verify(fixture.near(fixture.centre(plain), fixture.one))
            verify(fixture.near(fixture.centre(disabled),
                                fixture.withEffect(fixture.one, Icon.Desktop, Icon.Disabled)))
        }
    }
}
