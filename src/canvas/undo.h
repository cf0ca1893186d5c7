#pragma once

#include <QList>
#include <QSet>
#include <QString>

class GraphicsGroupItem;
class Node;
class Scene;

// One change of the design that can be taken back. Commands refer to the very
// nodes, elements and items they concern; destroying a command never destroys
// those.
class Undo
{
public:
    // Class tags of the commands; the list runs only commands with these kinds.
    enum Kind : int {
        AttributeKind = 0,
        AddKind = 1,
        RemoveKind = 2,
        AddGroupKind = 3,
        RemoveGroupKind = 4,
        AddPathGroupKind = 5,
        RemovePathGroupKind = 6,
        CompoundKind = 7,
        ReorderKind = 8,
    };

    explicit Undo(int kind) : kind(kind) {}
    virtual ~Undo() = default;
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;

    // Applies the command in the direction given by undoFlag.
    virtual void doSomething() = 0;
    // The canvas groups the command shows or hides. A group out of the scene
    // belongs to the commands that can bring it back; the history deletes it
    // with the last of them.
    virtual void canvasGroups(QSet<GraphicsGroupItem *> &) const {}

    // 1 while the command is being undone, 0 while it is being redone.
    int undoFlag = 0;
    int kind;
    // What the user did, as the undo and redo commands name it ("Move").
    QString text;
};

// Attribute values of one node before and after a change.
class AttributeOperating
{
public:
    AttributeOperating(Node *node, QList<QString> &names, QList<QString> &oldValues,
                       QList<QString> &newValues);

    Node *node;
    QList<QString> names;
    QList<QString> oldValues;
    QList<QString> newValues;
};

// Attribute changes of any number of nodes, replayed through the scene.
class AttributeUndo : public Undo
{
public:
    explicit AttributeUndo(Scene *scene);
    ~AttributeUndo() override;

    // Takes ownership; a null operation and one without entries are ignored.
    void append(AttributeOperating *operation);
    const QList<AttributeOperating *> &operations() const { return operationList; }
    bool isEmpty() const { return operationList.isEmpty(); }
    // Folds a later change of the same nodes into this one: each node keeps
    // its first old values and takes the later new values.
    void mergeNewerValues(const AttributeUndo &later);
    // Undo replays the operations last first, so that a node changed twice
    // ends with its first old value.
    void doSomething() override;

private:
    Scene *scene;
    QList<AttributeOperating *> operationList;
};

// An element added under a node: undo takes it out of the document and off
// the canvas, redo puts the same element and item back as the last child.
class AddUndo : public Undo
{
public:
    AddUndo(Node *node, Scene *scene);
    void doSomething() override;

    Node *node;
    Scene *scene;
    int place = -1;
};

// Takes a node's element out of its parent element and its item off the
// scene. Returns the element's place among its parent's child nodes (-1 when
// it had no parent element).
int detachNode(Scene *scene, Node *node);
// Puts a node's element back under its parent's element at `place` (as the
// last child when place is negative or beyond the end) and its item under the
// parent's item.
void attachNode(Scene *scene, Node *node, int place = -1);

// Elements taken out of the document (with any canvas groups that held them):
// undo puts each back where it was among its siblings.
class RemoveUndo : public Undo
{
public:
    RemoveUndo(const QList<Node *> &nodes, const QList<GraphicsGroupItem *> &groups, Scene *scene);
    void doSomething() override;
    void canvasGroups(QSet<GraphicsGroupItem *> &found) const override;

    QList<Node *> nodes;
    QList<GraphicsGroupItem *> groups;
    Scene *scene;
    // Place of each node among its siblings at removal, in `nodes` order.
    QList<int> places;
};

// A canvas group made (AddGroupUndo) or dissolved (RemoveGroupUndo).
class AddGroupUndo : public Undo
{
public:
    AddGroupUndo(GraphicsGroupItem *group, Scene *scene);
    void doSomething() override;
    void canvasGroups(QSet<GraphicsGroupItem *> &found) const override { found.insert(group); }

    GraphicsGroupItem *group;
    Scene *scene;
};

class RemoveGroupUndo : public Undo
{
public:
    RemoveGroupUndo(GraphicsGroupItem *group, Scene *scene);
    void doSomething() override;
    void canvasGroups(QSet<GraphicsGroupItem *> &found) const override { found.insert(group); }

    GraphicsGroupItem *group;
    Scene *scene;
};

// Paths merged into one path element: undo brings the parts back where they
// were and takes the merged path out.
class AddPathGroupUndo : public Undo
{
public:
    AddPathGroupUndo(const QList<Node *> &parts, Node *merged, Scene *scene);
    void doSomething() override;

    QList<Node *> parts;
    Node *merged;
    Scene *scene;
    QList<int> places;
    int mergedPlace = -1;
};

// A path element split into pieces: undo takes the pieces out and puts the
// path back where it was.
class RemovePathGroupUndo : public Undo
{
public:
    RemovePathGroupUndo(const QList<Node *> &pieces, Node *split, Scene *scene);
    void doSomething() override;

    QList<Node *> pieces;
    Node *split;
    Scene *scene;
    QList<int> places;
    int splitPlace = -1;
};

// Elements moved to another place among their siblings (front or back):
// the drawing and engraving order follow the document order.
class ReorderUndo : public Undo
{
public:
    explicit ReorderUndo(Scene *scene) : Undo(ReorderKind), scene(scene) {}
    // Moves the node to `place` (-1: last) now and records it.
    void move(Node *node, int place);
    void doSomething() override;

    struct Entry {
        Node *node;
        int oldPlace;
        int newPlace;
        double oldZ;
        double newZ;
    };
    QList<Entry> entries;
    Scene *scene;
};

// Several commands that make one user action: undone last first, redone in
// order. Owns its commands.
class CompoundUndo : public Undo
{
public:
    CompoundUndo() : Undo(CompoundKind) {}
    ~CompoundUndo() override;
    void append(Undo *command);
    bool isEmpty() const { return commands.isEmpty(); }
    void doSomething() override;
    void canvasGroups(QSet<GraphicsGroupItem *> &found) const override;

    QList<Undo *> commands;
};

// The undo history: commands 0 ... index are in effect, those after index were
// undone and can be redone. Owns its commands.
class CommandList
{
public:
    CommandList() = default;
    ~CommandList();
    CommandList(const CommandList &) = delete;
    CommandList &operator=(const CommandList &) = delete;

    // Discards what could be redone, then adds the command (taking ownership).
    void append(Undo *command);
    void undo();
    void redo();
    // Forgets every command (the document they refer to is gone).
    void clear();
    // Removes the last command if it is `command` and in effect, deleting it.
    bool dropLast(const Undo *command);

    int count() const { return commands.size(); }
    int position() const { return index; }
    Undo *at(int i) const { return commands.value(i, nullptr); }
    bool canUndo() const { return index >= 0; }
    bool canRedo() const { return index + 1 < commands.size(); }
    // The design counts as changed while the position differs from the one
    // recorded at the last save or load.
    void markSaved() { savedIndex = index; }
    bool isModified() const { return index != savedIndex; }

private:
    // Deletes commands taken out of the history, and the canvas groups out of
    // the scene that only they could have brought back.
    void discard(const QList<Undo *> &gone);

    QList<Undo *> commands;
    int index = -1;
    // -2: the saved state was discarded and cannot be reached again.
    int savedIndex = -1;
};
