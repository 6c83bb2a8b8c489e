// Network neurons as the layout draws them, for looking at: own colours, the colour map,
// a zapped neuron, a selected one, cylinders, numbers and descriptions.
#include "shots/ShotsFolder.h"

#include "models/network/core/NetworkNeuron.h"
#include "models/network/core/SynapseTables.h"
#include "models/network/editor/NetworkPainters.h"
#include "platform/Gdi.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A table of eight neurons is painted straight into an image, with no window involved. All of them
// share one NetworkNeuronEnv, whose display settings are changed before each neuron is painted.
// Each is painted twice: first into a scratch image to measure its description, then into the real
// one at its table position.
TEST(NetworkNeuronScreenshots, NeuronsOnTheLayout)
{
    QImage image(460, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    SynapseTypeTables types;
    NetworkNeuronEnv env;
    env.types = &types;
    env.zoom = 3;
    env.display.showNumbers = 1;
    env.display.showDescriptions = 1;
    CDC dc(image);
    // A separate image of the same size takes the measuring pass, so that it leaves no marks in
    // the picture.
    QImage scratch(image.size(), QImage::Format_RGB32);
    CDC measure(scratch);
    struct Shown {
        const char* name;
        int x, y;
        double size, v;
        int zapped, selected, cylinder, upright, ownColour;
    } shown[] = {
        {"Neuron", 30, 20, 16, -60, 0, 0, 0, 0, 1},     {"zapped", 130, 20, 16, -60, 1, 0, 0, 0, 1},
        {"selected", 230, 20, 16, -60, 0, 1, 0, 0, 1},  {"at -70 mV", 330, 20, 16, -70, 0, 0, 0, 0, 0},
        {"at -15 mV", 30, 110, 16, -15, 0, 0, 0, 0, 0}, {"at +40 mV", 130, 110, 16, 40, 0, 0, 0, 0, 0},
        {"cylinder", 230, 110, 9, -60, 0, 0, 1, 0, 1},  {"upright", 350, 100, 9, -60, 0, 0, 1, 1, 1},
    };
    int index = 0;
    for (const Shown& s : shown) {
        CNetworkNeuron n;
        n.SetEnv(&env);
        n.name = QString::fromLatin1(s.name);
        n.m_dNeuronFactor = s.size;
        n.m_dV = s.v;
        n.m_bZapped = s.zapped;
        n.selected = s.selected;
        n.m_bCylinder = s.cylinder;
        n.m_nCompartment = s.upright;
        n.m_dLength = 1000;
        // The neurons hold a pointer to env, so this setting must be made before painting and
        // lasts until the next row changes it. With 0 the colour follows the voltage, as in the
        // -70, -15 and +40 mV rows.
        env.display.ownColours = s.ownColour;
        env.display.selectionPen = CPen(PS_SOLID, 2, RGB(255, 0, 0));
        PaintNeuron(measure, n, index); // measures the description
        n.SetPos(s.x, s.y);
        // Only this second call advances index, so both passes of a neuron use the same number, 0
        // to 7.
        PaintNeuron(dc, n, index++);
    }
    // Painting is ended before the image is saved, so that the drawing is complete in the file.
    dc.EndPainting();
    EXPECT_TRUE(image.save(ShotPath("network-neurons.png")));
}

} // namespace
