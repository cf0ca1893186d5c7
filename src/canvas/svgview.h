#pragma once

#include "canvas/doodletool.h"
#include "document/designreport.h"
#include "document/nodebuildcontext.h"
#include "document/picturelink.h"
#include "job/jobassembly.h"
#include "gcode/gcodebuffer.h"
#include "common/designunits.h"

#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QPainterPath>
#include <QObject>
#include <QString>

#include <memory>
#include <QStringList>
#include <QTransform>

class CommandList;
class DesignView;
class Node;
class Scene;
class SVGDocument;
class Undo;

// The one object through which the program reaches the open design: it owns
// the document model, the canvas and the undo history, knows the design view,
// and offers the document-level operations. The model builds its nodes with
// the scene's default print parameters and this design's pictures and folder.
class SVGView : public QObject, public NodeBuildContext
{
    Q_OBJECT
public:
    // Work area used until the device panel tells the real one: 150 x 150 mm
    // in design units of 0.08 mm.
    static constexpr double DefaultSceneSide = 150 * DesignUnitsPerMillimetre;

    SVGView();
    ~SVGView() override;

    void addDesignView(DesignView *view);
    DesignView *getDesignView() const { return designView; }
    SVGDocument *model() const { return svgModel; }
    Scene *getScene() const { return scene; }

    // Replaces the document by a new one from the template.
    bool newFile();
    // Replaces the document by the file's content. False, with the current
    // document unchanged, when the file cannot be read or is no usable SVG.
    bool load(const QString &path);
    // Why the last load failed (for the user); empty after a success.
    QString loadError() const { return loadFailure; }
    // Scene size in design units; rewrites the root's width and height.
    void setSvgSceneBound(double width, double height);
    // Zooms the design view so that the design fits it tightly, or the
    // work area when the design is empty.
    void setSvgViewScale();
    void setDoodleTool(DoodleTool tool);
    DoodleTool doodleTool() const { return currentTool; }
    // True while the undo position differs from the one at the last save or
    // load (undoing back to the saved state makes the design unmodified).
    bool isModified() const;
    // Records the current undo position as the saved one.
    void markSaved();

    double getSceneWidth() const { return sceneWidth; }
    double getSceneHeight() const { return sceneHeight; }
    QString getFilePath() const { return filePath; }
    // What the loaded design asks for that the program cannot honour; the
    // last job generation adds its own findings (see jobReport).
    const DesignReport &loadReport() const { return report; }
    // Everything the opened design asks for that cannot be honoured, as the
    // window tells it once after opening.
    const DesignReport &openingReport() const { return opening; }
    // The load report merged with what the last job generation found.
    DesignReport jobReport;
    // Adds what building the design found it cannot honour to the load and
    // opening reports.
    void noteNotHonoured(const QString &kind) override;
    // The folder of the design file; empty for a design never saved.
    QString designFolder() const override;
    // The pixels the current design's pictures hold.
    std::shared_ptr<PictureBudget> pictureBudget() const override { return pictures; }
    // The scene's defaults for print parameters an element lacks.
    DefaultParameters defaultParameters() const override;

    // The node new elements are added under (the first "g" built), or null.
    Node *drawingLayer() const;

    // New elements with their add records; null when there is nowhere to add.
    Node *addItem(const QString &tag, const QStringList &names, const QStringList &values);
    Node *pasteItem(const QString &tag, const QStringList &names, const QStringList &values, Node *parent);
    // Appends a prepared element of this document (with everything it holds)
    // under `parent`, builds its nodes and records one step of undo.
    Node *pasteElement(const QDomElement &element, Node *parent);
    Node *pasteTextItem(const QString &tag, const QStringList &names, const QStringList &values, Node *parent,
                        const QString &text);
    // Takes a just-added element out again, with its add record when that is
    // the last one (an element too small to keep leaves no undo step).
    void discardItem(Node *node);
    // Appends an undo record (taking ownership) and reports the change.
    void commandListAppend(Undo *command);
    CommandList *commands() const { return commandList; }
    void undo();
    void redo();
    // The names of what undo and redo would take back or do again ("Move"),
    // empty when there is nothing.
    QString undoText() const;
    QString redoText() const;
    // Commands appended between these two calls become one step of undo
    // (named `text`); an action that recorded nothing leaves no step. Calls nest.
    void beginCompound(const QString &text);
    void endCompound();

    // Paint configuration for job generation.
    void setPaintConfig(const QList<QString> &keys, const QList<double> &values);
    double paintPower = 1000;
    double paintSpeed = 1500;
    double scanBuffer = 15;
    double scanErr = 0;
    double paintNum = 1;
    double printSpacing = 1;
    double paintDirection = 0;

    // ---- Job generation ----
    // Turns the design, given as SVG text, into the job left in mGcode, with
    // the scene's defaults and the panel's power and speed. Returns an empty
    // text on success; otherwise why there is no job (mGcode is then empty).
    // progress may cancel.
    QString svg2Gcode(const QString &svgText, const JobProgress &progress = {});
    // What the window's job commands do: empty mGcode, serialise the document
    // and generate from that text.
    QString generateJob(const JobProgress &progress = {});

    QList<GCodeBuffer> mGcode;
    QList<PaintParameter> paintParameterList;

signals:
    void itemModified();

private:
    // Clears everything that refers to the current document before it is replaced.
    void forgetDocument();
    Node *addUnder(Node *parent, const QString &tag, const QStringList &names, const QStringList &values,
                   const QString *text);

    double sceneWidth = DefaultSceneSide;
    double sceneHeight = DefaultSceneSide;
    DoodleTool currentTool = DoodleTool::Select;
    SVGDocument *svgModel = nullptr;
    Scene *scene = nullptr;
    DesignView *designView = nullptr;
    CommandList *commandList = nullptr;
    QString filePath;
    DesignReport report;
    DesignReport opening;
    QString loadFailure;
    std::shared_ptr<PictureBudget> pictures = std::make_shared<PictureBudget>();
    class CompoundUndo *openCompound = nullptr;
    int compoundDepth = 0;
};
