// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

import QtQuick 2.15
import QtTest 1.15
import ZefIconThemes 1.0

Item {
    id: root
    width: 240
    height: 240

    Component {
        id: iconComponent
        Icon {}
    }

    TestCase {
        id: testCase
        name: "Icon"
        when: windowShown

        // QPalette's roles.
        readonly property int windowText: 0
        readonly property int toolTipBase: 18
        readonly property int highlightedText: 13

        function createIcon(properties) {
            const icon = createTemporaryObject(iconComponent, root, properties)
            verify(icon)
            settle(icon)
            return icon
        }

        // The item decides in its polish whether it needs a new picture.
        function settle(icon) {
            tryVerify(() => !isPolishScheduled(icon))
        }

        function compareColor(seen, expected, what) {
            verify(fixture.near(seen, expected), `${what}: ${seen}, expected ${expected}`)
        }

        function cleanup() {
            fixture.setPaletteColor(windowText, "black")
            fixture.setPaletteColor(highlightedText, "white")
            fixture.switchTheme("quickone")
        }

        function test_implicitSizeFromGroup_data() {
            return [
                { tag: "Desktop", group: Icon.Desktop, side: 32 },
                { tag: "Toolbar", group: Icon.Toolbar, side: 22 },
                { tag: "Small", group: Icon.Small, side: 16 },
            ]
        }

        function test_implicitSizeFromGroup(data) {
            const icon = createIcon({ name: "edit-copy", group: data.group })
            compare(icon.implicitWidth, data.side)
            compare(icon.implicitHeight, data.side)
            compare(icon.width, data.side)
            compareColor(fixture.centre(icon), fixture.one, "drawn")
        }

        function test_valid_data() {
            return [
                { tag: "theme name", properties: { name: "edit-copy" }, valid: true },
                { tag: "dash-shortened name", properties: { name: "edit-copy-more" }, valid: true },
                { tag: "missing name", properties: { name: "zef-missing" }, valid: false },
                { tag: "no name", properties: {}, valid: false },
                { tag: "file", properties: { source: fixture.dataUrl("pictures/picture.png") },
                  valid: true },
                { tag: "missing file", properties: { source: fixture.dataUrl("pictures/none.png") },
                  valid: false },
                { tag: "source before name",
                  properties: { name: "edit-copy", source: fixture.dataUrl("pictures/none.png") },
                  valid: false },
            ]
        }

        function test_valid(data) {
            const icon = createIcon(data.properties)
            compare(icon.valid, data.valid)
        }

        function test_validFollowsTheName() {
            const icon = createIcon({ name: "zef-missing" })
            const spy = createTemporaryObject(spyComponent, testCase,
                                              { target: icon, signalName: "validChanged" })
            icon.name = "edit-copy"
            verify(icon.valid)
            compare(spy.count, 1)
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        function test_missingNameDrawsNothing() {
            const icon = createIcon({ name: "zef-missing", width: 16, height: 16 })
            compareColor(fixture.centre(icon), "white", "missing icon")
        }

        // The state applies the effect of the item's own group.
        function test_states_data() {
            const rows = []
            for (const group of [Icon.Desktop, Icon.Toolbar]) {
                for (const state of [Icon.Normal, Icon.Active, Icon.Disabled]) {
                    rows.push({ tag: `group ${group}, state ${state}`, group: group, state: state })
                }
            }
            return rows
        }

        function test_states(data) {
            const icon = createIcon({ name: "edit-copy", group: data.group, iconState: data.state })
            compareColor(fixture.centre(icon), fixture.withEffect(fixture.one, data.group, data.state),
                         "drawn")
        }

        function test_stylableTakesThePalette() {
            const icon = createIcon({ name: "styled", width: 16, height: 16 })
            compareColor(fixture.centre(icon), fixture.paletteColor(windowText), "normal")
            icon.iconState = Icon.Selected
            settle(icon)
            compareColor(fixture.centre(icon), fixture.paletteColor(highlightedText), "selected")
        }

        function test_colorOverrides() {
            const icon = createIcon({ name: "styled", width: 16, height: 16, color: "#ff00ff" })
            compareColor(fixture.centre(icon), "#ff00ff", "color")
            compare(icon.colors.text, icon.color)
            icon.iconState = Icon.Selected
            icon.colors.highlightedText = "#00ffff"
            settle(icon)
            compareColor(fixture.centre(icon), "#00ffff", "colors.highlightedText")
            icon.iconState = Icon.Normal
            icon.color = undefined
            settle(icon)
            compareColor(fixture.centre(icon), fixture.paletteColor(windowText), "reset")
        }

        function test_followsThePalette() {
            const icon = createIcon({ name: "styled", width: 16, height: 16 })
            fixture.setPaletteColor(windowText, "#0000ff")
            settle(icon)
            compareColor(fixture.centre(icon), "#0000ff", "new palette")
        }

        function test_followsTheTheme() {
            const icon = createIcon({ name: "edit-copy", width: 16, height: 16 })
            compareColor(fixture.centre(icon), fixture.one, "first theme")
            fixture.switchTheme("quicktwo")
            settle(icon)
            compareColor(fixture.centre(icon), fixture.two, "second theme")
            verify(icon.valid)
        }

        // One texel a device pixel, the file of the window's scale.
        function test_sharpAtTheDevicePixelRatio() {
            const icon = createIcon({ name: "checker", x: 3, y: 5, width: 16, height: 16 })
            const ratio = fixture.ratio(icon)
            compare(ratio, fixture.scaleFactor())
            verify(fixture.showsExactly(icon, ratio === 2 ? "quickone/16x16@2/actions/checker.png"
                                                          : "quickone/16x16/actions/checker.png"))
        }

        function test_sources_data() {
            return [
                { tag: "file", source: fixture.dataUrl("pictures/picture.png"),
                  file: fixture.dataPath("pictures/picture.png") },
                { tag: "resource", source: "qrc:/quickicontest/picture.svg",
                  file: ":/quickicontest/picture.svg" },
            ]
        }

        function test_sources(data) {
            const icon = createIcon({ source: data.source, width: 16, height: 16 })
            verify(icon.valid)
            compareColor(fixture.centre(icon), fixture.fileCentre(data.file), "drawn")
        }

        // Resolved against the QML file that names it, as Image resolves its source.
        function test_relativeSource() {
            verify(fixture.writeData("scenes/relative.qml",
                "import ZefIconThemes 1.0\nIcon { source: \"../pictures/picture.png\"; " +
                "width: 16; height: 16 }\n"))
            const component = Qt.createComponent(fixture.dataUrl("scenes/relative.qml"))
            compare(component.status, Component.Ready, component.errorString())
            const icon = createTemporaryObject(component, root)
            settle(icon)
            verify(icon.valid)
            compareColor(fixture.centre(icon), fixture.two, "drawn")
        }

        function test_otherSchemes() {
            ignoreWarning(/Icon source is neither a file nor a resource: QUrl\("https:/)
            const icon = createIcon({ source: "https://example.org/icon.png", width: 16, height: 16 })
            verify(!icon.valid)
            compareColor(fixture.centre(icon), "white", "nothing drawn")
        }

        function test_refusedValues() {
            const icon = createIcon({ name: "edit-copy", group: Icon.Toolbar })
            ignoreWarning(/^Invalid icon group: 99/)
            icon.group = 99
            compare(icon.group, Icon.Toolbar)
            ignoreWarning(/^Invalid icon state: 4/)
            icon.iconState = 4
            compare(icon.iconState, Icon.Normal)
        }

        function test_pastThePixelBudget() {
            const icon = createIcon({ name: "edit-copy", width: 16, height: 16 })
            ignoreWarning(/^Not loading icon/)
            icon.width = 20000
            icon.height = 20000
            settle(icon)
            verify(icon.valid)
            icon.width = 16
            icon.height = 16
            settle(icon)
            compareColor(fixture.centre(icon), fixture.one, "drawn again")
        }

        function test_fifoSource() {
            verify(fixture.makeFifo("pictures/fifo.png"))
            const icon = createIcon({ source: fixture.dataUrl("pictures/fifo.png"), width: 16, height: 16 })
            verify(!icon.valid)
        }

        // Each step either changes what the picture shows, and asks for one picture, or not,
        // and asks for none.
        function test_picturesOnlyForWhatShows() {
            fixture.countDraws()
            const icon = createIcon({ name: "edit-copy", x: 10, y: 10, width: 32, height: 32 })
            compare(fixture.draws(), 1)
            const steps = [
                { what: "a fraction of a pixel", change: () => { icon.width = 32.4 }, draws: 0 },
                { what: "the position", change: () => { icon.x = 20 }, draws: 0 },
                { what: "the opacity", change: () => { icon.opacity = 0.5 }, draws: 0 },
                { what: "the same name", change: () => { icon.name = "edit-copy" }, draws: 0 },
                { what: "a palette colour icons take no part of",
                  change: () => fixture.setPaletteColor(toolTipBase, "#123456"), draws: 0 },
                { what: "the name", change: () => { icon.name = "styled" }, draws: 1 },
                { what: "the state", change: () => { icon.iconState = Icon.Disabled }, draws: 1 },
                { what: "the size", change: () => { icon.width = 16 }, draws: 1 },
                { what: "the text colour", change: () => fixture.setPaletteColor(windowText, "#654321"),
                  draws: 1 },
                { what: "the colour", change: () => { icon.color = "red" }, draws: 1 },
                { what: "the text colour under the item's own",
                  change: () => fixture.setPaletteColor(windowText, "#123456"), draws: 0 },
                { what: "the group", change: () => { icon.group = Icon.Toolbar }, draws: 1 },
                { what: "the loader", change: () => fixture.switchTheme("quickone"), draws: 1 },
            ]
            for (const step of steps) {
                const before = fixture.draws()
                step.change()
                settle(icon)
                fixture.centre(icon)
                compare(fixture.draws() - before, step.draws, step.what)
            }
        }
    }
}
