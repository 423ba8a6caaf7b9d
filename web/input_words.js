// The WebAssembly page's own words: its input's labels and messages in English
// and Chinese (one table), and the program's messages in Chinese.

/// The input's labels and messages: a key for each, in both languages; a
/// message that takes values is a function of them.
export const INPUT_TEXT = {
  en: {
    weights: 'Weights (spaces or commas between them)',
    text: 'Or a text: its symbols are counted',
    buildWeights: 'Build from weights',
    buildText: 'Build from text',
    inputs: 'Input, exercises, trace check',
    loading: 'Loading…',
    malformed: (part) => `the address holds a malformed %-escape: ${JSON.stringify(part)}`,
    badSeed: (seed, most) => `the address's seed ${JSON.stringify(seed)} is not a seed: a seed is a whole number from 0 to ${most}`,
    surrogate: (field, unit) =>
      `the ${field === 'text' ? 'text' : 'weights'} hold${field === 'text' ? 's' : ''} a lone surrogate ` +
      `U+${unit}, half of a character: paste the whole character`,
    notRecord: (first) => `huffman-trace wrote no build record: ${JSON.stringify(first)}`,
    failed: (status) => `huffman-trace ended with status ${status} and no message`,
    noModule: (why) => `the WebAssembly module did not start: ${why}`,
    shownWeights: (list) => `Shown: the build of the weights ${list}`,
    shownText: (text) => `Shown: the build of the text “${text}”`,
  },
  zh: {
    weights: '权值（以空格或逗号分隔）',
    text: '或者一段文本：统计其中的符号',
    buildWeights: '用权值构造',
    buildText: '用文本构造',
    inputs: '输入、练习与轨迹检查',
    loading: '加载中…',
    malformed: (part) => `地址中的 %-转义有误：${JSON.stringify(part)}`,
    badSeed: (seed, most) => `地址中的种子 ${JSON.stringify(seed)} 不是种子：种子是 0 到 ${most} 之间的整数`,
    surrogate: (field, unit) =>
      `${field === 'text' ? '文本' : '权值'}含有孤立的代理项 U+${unit}，只是半个字符：请粘贴完整的字符`,
    notRecord: (first) => `huffman-trace 没有输出构造记录：${JSON.stringify(first)}`,
    failed: (status) => `huffman-trace 以状态 ${status} 结束，没有消息`,
    noModule: (why) => `WebAssembly 模块未能启动：${why}`,
    shownWeights: (list) => `所示：权值 ${list} 的构造`,
    shownText: (text) => `所示：文本“${text}”的构造`,
  },
};
/// The program's messages (in English) in Chinese: a pattern of each kind
/// the page can meet and its Chinese words; a message no pattern knows is
/// shown as the program wrote it.
const PROGRAM_ZH = [
  [/^weight (.+) is not a decimal integer$/, (w) => `权值 ${w} 不是十进制整数`],
  [/^weight (.+) has a plus sign, which weights do not take: write (.+)$/, (w, v) => `权值 ${w} 带有正号，权值不带正号：请写 ${v}`],
  [/^weight (.+) is outside the 32-bit range$/, (w) => `权值 ${w} 超出 32 位范围`],
  [/^merging these weights makes (-?\d+), outside the 32-bit range$/, (sum) => `合并这些权值会得到 ${sum}，超出 32 位范围`],
  [/^(\d+) weights? given; (\d+) to (\d+) are needed$/, (n, low, high) => `给出了 ${n} 个权值；需要 ${low} 到 ${high} 个`],
  [/^empty text$/, () => '文本为空'],
  [/^the text is not valid UTF-8 at byte (\d+)/, (at) => `文本在第 ${at} 字节处不是有效的 UTF-8`],
  [/^symbol (.+) occurs more than (\d+) times, outside the 32-bit range$/, (sym, n) => `符号 ${sym} 出现超过 ${n} 次，超出 32 位范围`],
  [/^the text holds more than (\d+) symbols, outside the 32-bit range$/, (n) => `文本的符号超过 ${n} 个，超出 32 位范围`],
];

/// The program's message \p said (in English) in Chinese, or \p said itself
/// when no pattern knows it.
export function programChinese(said) {
  for (const [pattern, chinese] of PROGRAM_ZH) {
    const match = pattern.exec(said);
    if (match) return chinese(...match.slice(1));
  }
  return said;
}
