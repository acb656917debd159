// The source editor: a CodeMirror view whose colours and error marks come
// from the core's own lexer and assembler, not from a grammar of the editor.
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { setDiagnostics } from '@codemirror/lint';
import { EditorState, RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
import {
  Decoration, EditorView, ViewPlugin, drawSelection, highlightActiveLine, keymap, lineNumbers,
} from '@codemirror/view';

// The class of each part that the core's SourceLineParts gives, in its order.
export const partNames = ['mnemonic', 'directive', 'register', 'label', 'name', 'number', 'punct', 'bad', 'comment'];
const tokenClasses = partNames
  .map((kind) => Decoration.mark({ class: `tok-${kind}` }));

function colouring(tokensOf) {
  const build = (view) => {
    const builder = new RangeSetBuilder();
    const flat = tokensOf(view.state.doc.toString());
    for (let i = 0; i < flat.length; i += 3) {
      if (flat[i + 2] > flat[i + 1]) builder.add(flat[i + 1], flat[i + 2], tokenClasses[flat[i]]);
    }
    return builder.finish();
  };
  return ViewPlugin.fromClass(class {
    constructor(view) { this.decorations = build(view); }
    update(update) {
      if (update.docChanged || update.transactions.some((t) => t.effects.some((e) => e.is(recolour)))) {
        this.decorations = build(update.view);
      }
    }
  }, { decorations: (plugin) => plugin.decorations });
}

const recolour = StateEffect.define();

// The line of the instruction at SAK, marked while a program is loaded.
const setCurrentLine = StateEffect.define();
const currentLine = StateField.define({
  create: () => Decoration.none,
  update(value, transaction) {
    for (const effect of transaction.effects) {
      if (!effect.is(setCurrentLine)) continue;
      const line = effect.value;
      if (line < 1 || line > transaction.state.doc.lines) return Decoration.none;
      const from = transaction.state.doc.line(line).from;
      return Decoration.set([Decoration.line({ class: 'cm-current-instruction' }).range(from)]);
    }
    return value.map(transaction.changes);
  },
  provide: (field) => EditorView.decorations.from(field),
});

// The UTF-16 offset of a 1-based column counted in characters.
function offsetOfColumn(text, column) {
  let offset = 0;
  for (let c = 1; c < column && offset < text.length; ++c) offset += text.codePointAt(offset) > 0xffff ? 2 : 1;
  return offset;
}

// The diagnostics of the core's errors and warnings: each marks its token, at
// least one character.
export function diagnosticsOf(doc, errors) {
  return errors.map(({ line, column, message, severity = 'error' }) => {
    const docLine = doc.line(Math.min(Math.max(line, 1), doc.lines));
    const start = Math.min(offsetOfColumn(docLine.text, column), docLine.length);
    let end = start;
    while (end < docLine.length && !/[\s,;()[\]+]/.test(docLine.text[end])) ++end;
    const from = docLine.from + start;
    return { from, to: Math.max(docLine.from + end, Math.min(from + 1, docLine.to)), severity, message };
  });
}

export function createEditor(parent, { text, onChange, tokensOf, errorsOf }) {
  let check = () => {};
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(), history(), drawSelection(), highlightActiveLine(), currentLine,
        keymap.of([indentWithTab, ...defaultKeymap, ...historyKeymap]),
        EditorView.contentAttributes.of({ 'aria-label': 'Исходный текст программы', spellcheck: 'false' }),
        EditorView.updateListener.of((update) => {
          if (!update.docChanged) return;
          onChange(update.state.doc.toString());
          check();
        }),
      ],
    }),
  });
  const editor = {
    view,
    text: () => view.state.doc.toString(),
    // Replaces the whole text as one change that Ctrl+Z takes back.
    replace(newText) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: newText } });
    },
    cursorLine: () => view.state.doc.lineAt(view.state.selection.main.head).number,
    markCurrentLine(line) { view.dispatch({ effects: setCurrentLine.of(line) }); },
    // Once the core is there: colours and marks, now and at every change.
    attachCore() {
      view.dispatch({ effects: [StateEffect.appendConfig.of(colouring(tokensOf)), recolour.of(null)] });
      check = () => {
        const diagnostics = diagnosticsOf(view.state.doc, errorsOf(view.state.doc.toString()));
        view.dispatch(setDiagnostics(view.state, diagnostics));
        editor.onDiagnostics?.(diagnostics);
      };
      check();
    },
    onDiagnostics: null,
  };
  return editor;
}
