// The lint rules of this repository that no plugin has (used by eslint.config.js,
// tested in page-lint-rules.test.ts):
//   page/fixed-text     a text shown to the learner comes from the catalogue,
//                       or is listed for its file in web/fixedTexts.mjs
//   page/listed-folder  every folder of web/ is in the page's layer list
import path from 'node:path';

/** JSX attributes whose value is shown to the learner or read aloud. */
const textAttributes = ['alt', 'aria-label', 'description', 'label', 'placeholder', 'testName', 'title', 'value'];
/** The notification call (`toast(…)`, `toast.error(…)`, …) and the fields of its object that are shown. */
const notification = 'toast';
const notificationFields = new Set(['title', 'description']);

const hasLetters = (text) => /\p{L}/u.test(text);

/** Parts of an expression that pass a text on as they are. */
const passesOn = (node) =>
  node.type === 'ConditionalExpression' ||
  node.type === 'LogicalExpression' ||
  node.type === 'TemplateLiteral' ||
  node.type === 'TSAsExpression' ||
  node.type === 'TSNonNullExpression';

const isNotificationCall = (node) => {
  if (node?.type !== 'CallExpression') return false;
  const callee = node.callee.type === 'MemberExpression' ? node.callee.object : node.callee;
  return callee.type === 'Identifier' && callee.name === notification;
};

/**
 * @param {{ root: string, fixedTexts: Record<string, string[]>, layers: string[][] }} options
 *   root: the repository; fixedTexts: web/fixedTexts.mjs; layers: the page's rows of folders
 */
export function pageRules({ root, fixedTexts, layers }) {
  const shownAttributes = new Set(textAttributes);
  const listedFolders = new Set(layers.flat().map((folder) => folder.slice('web/'.length)));
  const relative = (filename) => path.relative(root, filename).split(path.sep).join('/');

  /** @type {import('eslint').Rule.RuleModule} */
  const fixedText = {
    meta: {
      type: 'suggestion',
      schema: [],
      messages: {
        stale: 'web/fixedTexts.mjs lists "{{text}}" for this file, which no longer writes it.',
        literal:
          'Interface text "{{text}}": take it from the catalogue with t(key), or, if it is one of the fixed texts, list it for this file in web/fixedTexts.mjs (see ARCHITECTURE.md).',
      },
    },
    create(context) {
      const { sourceCode } = context;
      const allowed = new Set(fixedTexts[relative(context.filename)] ?? []);
      const seen = new Set();
      const check = (node, text) => {
        if (!hasLetters(text)) return;
        seen.add(text);
        if (!allowed.has(text)) context.report({ node, messageId: 'literal', data: { text } });
      };
      const isTextAttribute = (node) => node?.type === 'JSXAttribute' && shownAttributes.has(node.name.name);
      const outermost = (node) => {
        let at = node;
        while (passesOn(at.parent)) at = at.parent;
        return at;
      };
      /** The variable that `node` is the value of, by declaration or assignment. */
      const assignedTo = (node) => {
        const { parent } = node;
        if (parent.type === 'VariableDeclarator' && parent.init === node && parent.id.type === 'Identifier') {
          return sourceCode.getDeclaredVariables(parent)[0];
        }
        if (parent.type === 'AssignmentExpression' && parent.right === node && parent.left.type === 'Identifier') {
          let scope = sourceCode.getScope(parent);
          for (; scope; scope = scope.upper) {
            const variable = scope.set.get(parent.left.name);
            if (variable) return variable;
          }
        }
        return undefined;
      };
      // Where a text is shown: a JSX child, a text attribute, the notification's text,
      // or a variable read in one of these places.
      const isShown = (node, visited = new Set()) => {
        const at = outermost(node);
        const { parent } = at;
        if (isTextAttribute(parent)) return true;
        if (parent.type === 'JSXExpressionContainer') {
          const place = parent.parent;
          return place.type === 'JSXElement' || place.type === 'JSXFragment' || isTextAttribute(place);
        }
        if (isNotificationCall(parent) && parent.arguments[0] === at) return true;
        if (
          parent.type === 'Property' &&
          parent.value === at &&
          !parent.computed &&
          notificationFields.has(parent.key.name ?? parent.key.value) &&
          isNotificationCall(parent.parent.parent) &&
          parent.parent.parent.arguments[0] === parent.parent
        ) {
          return true;
        }
        const variable = assignedTo(at);
        if (!variable || visited.has(variable)) return false;
        visited.add(variable);
        return variable.references.some((ref) => ref.isRead() && isShown(ref.identifier, visited));
      };
      return {
        // The list stays exact: a fixed text the file no longer writes is taken off it.
        'Program:exit': (node) => {
          for (const text of allowed) {
            if (!seen.has(text)) context.report({ node, messageId: 'stale', data: { text } });
          }
        },
        JSXText: (node) => check(node, node.value.replace(/\s+/g, ' ').trim()),
        Literal: (node) => typeof node.value === 'string' && isShown(node) && check(node, node.value),
        TemplateLiteral: (node) =>
          isShown(node) && check(node, node.quasis.map((quasi) => quasi.value.cooked).join('${}')),
      };
    },
  };

  /** @type {import('eslint').Rule.RuleModule} */
  const listedFolder = {
    meta: {
      type: 'problem',
      schema: [],
      messages: {
        unlisted:
          "web/{{folder}} is not in the page's layer list (pageLayers in eslint.config.js), so no import rule covers it.",
      },
    },
    create(context) {
      const [top, folder, ...rest] = relative(context.filename).split('/');
      if (top !== 'web' || rest.length === 0 || listedFolders.has(folder)) return {};
      return { Program: (node) => context.report({ node, messageId: 'unlisted', data: { folder } }) };
    },
  };

  return { rules: { 'fixed-text': fixedText, 'listed-folder': listedFolder } };
}
